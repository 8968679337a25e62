/*
 * Puts the screen tests on fake lobby services, opens the login screen or the lobby, and finds
 * their layers in the running scene. The app is launched by the first open call, so a test can
 * prepare the fake beforehand. Nothing answers by itself: a test calls the layer's callback to
 * stage a success or a failure, then runs a frame.
 */
#pragma once
// The login screen, the lobby and its panels, fed by fake lobby services.

#include "FakeLobbyServices.h"
#include "LobbyTestSupport.h"
#include "engine/UserDefault.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/FivaraRoomScene.h"

namespace screentest {

class LobbyScreenTest : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        lobby::installServices(&fake);
    }
    // The services are uninstalled before the fake member is destroyed. The two overrides are
    // static and would otherwise carry over into the next test.
    void TearDown() override {
        LobbyTest::TearDown();
        lobby::installServices(nullptr);
        FivaraLoginLayer::setSocialLoginForTesting({});
        FivaraLoginLayer::setShowLoginButtonForTesting(-1);
    }
    void openLogin() {
        if (!app) launch();
        engine::Director::getInstance()->replaceScene(FivaraLoginScene::create());
        frame();
    }
    // The lobby after a guest login, its data asked for and the room list in.
    void openLobby() {
        if (!app) launch();
        // A user or rooms given earlier by the test are kept; these defaults only fill gaps.
        if (!fake.user) fake.giveUser(1001, "棋手1001", 120, 50);
        if (fake.roomList.empty()) {
            fake.addRoom(1, 1, 12, 0);
            fake.addRoom(2, 2, 5, 100);
            fake.addRoom(3, 3, 2, 1000);
            fake.addRoom(9, 4, 7, 0);
        }
        engine::Director::getInstance()->replaceScene(FivaraRoomScene::create());
        frame();
        wait(0.15);
        lobbyLayer()->onHallGetRoomCallback(true, "");
        frame();
    }
    FivaraRoomLayer* lobbyLayer() const {
        return scene()
                   ? dynamic_cast<FivaraRoomLayer*>(scene()->getChildByName(FivaraRoomLayer::kName))
                   : nullptr;
    }
    FivaraLoginLayer* loginLayer() const {
        return scene() ? dynamic_cast<FivaraLoginLayer*>(
                             scene()->getChildByName(FivaraLoginLayer::kName))
                       : nullptr;
    }
    bool wasSent(const std::string& line) const {
        return std::find(fake.sent.begin(), fake.sent.end(), line) != fake.sent.end();
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

    FakeLobbyServices fake;
};

}  // namespace screentest
