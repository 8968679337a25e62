#pragma once
// The friend screens against a real fivara-server on loopback: the server
// started, the game launched against its gateway and taken into the lobby
// with no friend data left from an earlier test; all of it gone afterwards.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "LobbyTestSupport.h"
#include "ServerProcess.h"
#include "engine/TextInput.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyServices.h"
#include "match/CFivaraGobangScene.h"
#include "text/TextTables.h"

namespace screentest {

class FriendsOnlineTest : public LobbyTest {
  protected:
    // The server with `flags`, and the game in its lobby as user `me`.
    void goOnline(std::vector<std::string> flags = {}) {
        SaveFriendSystemMoudle::getInstance()->clearAll();
        FriendSystemLogic::getInstance()->reset();
        server = std::make_unique<looptest::ServerProcess>(std::move(flags));
        gateway = server->port("gateway");
        ASSERT_NE(gateway, 0) << server->logText();
        launchAgainstGateway(gateway);
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        tapNamed("btn_online");
        ASSERT_TRUE(untilOnline([&] { return lobbyLayer() && lobbyLayer()->roomOfPanel(0); }))
            << server->logText();
        me = lobby::services().loginReply()->userId;
        initToast();
    }
    void TearDown() override {
        engine::TextInput::getInstance()->detach();
        LobbyTest::TearDown();
        SaveFriendSystemMoudle::getInstance()->clearAll();
        FriendSystemLogic::getInstance()->reset();
        server.reset();
    }

    FivaraRoomLayer* lobbyLayer() const {
        return scene()
                   ? dynamic_cast<FivaraRoomLayer*>(scene()->getChildByName(FivaraRoomLayer::kName))
                   : nullptr;
    }

    std::unique_ptr<looptest::ServerProcess> server;
    uint16_t gateway = 0;
    uint32_t me = 0;
};

}  // namespace screentest
