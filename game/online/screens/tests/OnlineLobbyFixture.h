#pragma once
// The headless game on its way to a real server's lobby and tables: the
// steps every online screen test takes before its own part begins.
#include "ScreenFixture.h"
#include "lobby/FivaraRoomScene.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlinePlayScene.h"

namespace screentest {

class OnlineLobbyTest : public ScreenTest {
  protected:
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
