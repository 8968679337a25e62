// The hub's online button against a real fivara-server on loopback: through
// the loading overlay and a guest login into the lobby with its rooms, or
// first to the login screen where external accounts are offered.
#include "ScreenFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LoginSettings.h"
#include "match/CFivaraGobangScene.h"
#include "net/NetConfig.h"
#include "text/GameText.h"

using namespace screentest;

namespace {

class OnlineLobby : public ScreenTest {
  protected:
    void TearDown() override {
        FivaraLoginLayer::setShowLoginButtonForTesting(-1);
        ScreenTest::TearDown();
    }
    // The game pointed at the server, on the hub.
    void launchAgainst(const looptest::ServerProcess& server) {
        const uint16_t gateway = server.port("gateway");
        ASSERT_NE(gateway, 0) << server.logText();
        conf = "ranking_host = none\ngateway_port = " + std::to_string(gateway) + "\n";
        launch();
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
    }
    // Frames (and real time for the sockets) until done, at most 20 s of game time.
    bool until(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wait(0.05);
        }
        return done();
    }
    FivaraRoomLayer* lobbyLayer() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<FivaraRoomLayer*>(scene->getChildByName(FivaraRoomLayer::kName))
                     : nullptr;
    }
    bool roomsShown() const {
        FivaraRoomLayer* lobby = lobbyLayer();
        return lobby && lobby->roomOfPanel(0) != nullptr;
    }
    static std::string textIn(engine::Node* root, const std::string& name) {
        auto* text = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(root, name);
        return text ? text->getString() : "<none>";
    }
};

TEST_F(OnlineLobby, TheOnlineButtonLogsAGuestInAndTheLobbyShowsThePublicRooms) {
    looptest::ServerProcess server;
    launchAgainst(server);
    tapNamed("btn_online");
    EXPECT_NE(find("FivaraLoadLayer"), nullptr);
    ASSERT_TRUE(until([&] { return sceneName() == FivaraRoomScene::kName; })) << server.logText();
    EXPECT_EQ(getStoredLoginType(), kLoginGuest) << "no external accounts on the desktop";
    ASSERT_TRUE(until([&] { return roomsShown(); })) << server.logText();
    EXPECT_EQ(find("FivaraLoadLayer"), nullptr);

    // Three public rooms, levels 1 to 3, the friend-table room on its button.
    for (int i = 0; i < FivaraRoomLayer::kRoomPanels; ++i) {
        const protocol::room_info* room = lobbyLayer()->roomOfPanel(i);
        ASSERT_NE(room, nullptr) << i;
        EXPECT_NE(room->roomType, protocol::room_info::kFriendRoomType);
    }
    engine::Node* primary = engine::ui::Helper::seekWidgetByName(lobbyLayer(), "dl_primary");
    EXPECT_EQ(textIn(primary, "text_integral"), getStrByLanguage(IDX_LN_Integral_Free, 0));
    EXPECT_FALSE(textIn(lobbyLayer(), "text_name").empty());
    EXPECT_NE(textIn(lobbyLayer(), "text_name"), "<none>");

    // Too few points for the advanced room: refused before anything is sent.
    const protocol::room_info* advanced = lobbyLayer()->roomOfPanel(2);
    ASSERT_NE(advanced->minPoints, 0);
    EXPECT_FALSE(lobbyLayer()->requestEnterRoom(advanced->roomId));
    EXPECT_EQ(textIn(lobbyLayer(), "text_tishiText"),
              getStrByLanguage(IDX_LN_Integral_Not_Enough, 0));
}

TEST_F(OnlineLobby, AFirstStartWithExternalAccountsOfferedShowsTheLoginScreenThenAGuestGetsIn) {
    looptest::ServerProcess server;
    FivaraLoginLayer::setShowLoginButtonForTesting(1);
    launchAgainst(server);
    tapNamed("btn_online");
    ASSERT_TRUE(until([&] { return sceneName() == FivaraLoginScene::kName; })) << server.logText();
    tapNamed("btn_youke");
    ASSERT_TRUE(until([&] { return sceneName() == FivaraRoomScene::kName; })) << server.logText();
    EXPECT_EQ(getStoredLoginType(), kLoginGuest);
    EXPECT_TRUE(until([&] { return roomsShown(); }));
}

TEST_F(OnlineLobby,
       AServerLostInTheLobbyOpensOneReconnectDialogAndARestartedServerLetsThePlayerBackIn) {
    auto server = std::make_unique<looptest::ServerProcess>();
    launchAgainst(*server);
    tapNamed("btn_online");
    ASSERT_TRUE(until([&] { return roomsShown(); })) << server->logText();

    server.reset();  // killed: the heartbeat goes unanswered, the re-login fails
    ASSERT_TRUE(until([&] { return FivaraLoginFrame::isShowing(); }));
    int dialogs = 0;
    for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren())
        dialogs += child->getName() == FivaraLoginFrame::kName;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);

    looptest::ServerProcess restarted;
    const uint16_t gateway = restarted.port("gateway");
    ASSERT_NE(gateway, 0) << restarted.logText();
    net::NetConfig config = net::netConfig();
    config.gatewayPort = gateway;
    net::setNetConfig(config);
    lobbyLayer()->getRoot();  // still the same lobby
    engine::Node* dialog =
        engine::Director::getInstance()->getRunningScene()->getChildByName(FivaraLoginFrame::kName);
    const engine::Size size =
        engine::ui::Helper::seekWidgetByName(dialog, "btn_ok")->getContentSize();
    const engine::Vec2 ok = engine::ui::Helper::seekWidgetByName(dialog, "btn_ok")
                                ->convertToWorldSpace({size.width / 2, size.height / 2});
    tap(ok.x, ok.y);
    EXPECT_FALSE(FivaraLoginFrame::isShowing());
    // Logged in again, the lobby asks afresh and the rooms come back.
    ASSERT_TRUE(until([&] {
        return restarted.logText().find("login") != std::string::npos && roomsShown() &&
               engine::Director::getInstance()->getRunningScene()->getChildByName(
                   "FivaraLoadLayer") == nullptr;
    })) << restarted.logText();
    EXPECT_FALSE(FivaraLoginFrame::isShowing());
}

}  // namespace
#endif
