#pragma once
// The headless game on its way to a real server's lobby and tables: the
// steps every online screen test takes before its own part begins.
#include "ScreenFixture.h"
#include "engine/UserDefault.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlinePlayScene.h"

namespace screentest {

class OnlineLobbyTest : public ScreenTest {
  protected:
    // The game's friend data lives in singletons that outlive a test.
    void SetUp() override {
        ScreenTest::SetUp();
        SaveFriendSystemMoudle::getInstance()->clearAll();
        FriendSystemLogic::getInstance()->reset();
    }
    // The way of placing stones back to its default for the next test,
    // whichever one a test chose.
    void TearDown() override {
        engine::UserDefault::getInstance()->setIntegerForKey(
            FivaraOnline::FivaraOnlinePlayLayer::kPlacementModeKey, 0);
        ScreenTest::TearDown();
    }

    // From the hub's online button until the lobby lists its rooms; the
    // game has been launched against the gateway.
    bool hubToLobby() {
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        tapNamed("btn_online");
        return untilOnline([&] {
            auto* lobby = dynamic_cast<FivaraRoomLayer*>(find(FivaraRoomLayer::kName));
            return lobby && lobby->roomOfPanel(0) != nullptr;
        });
    }
    // From the lobby into the first public room, until its table is shown.
    bool lobbyToFirstRoom() {
        tapNamed("dl_primary");
        return untilOnline(
            [&] { return sceneName() == FivaraOnline::FivaraOnlinePlayScene::kName; });
    }
};

}  // namespace screentest
