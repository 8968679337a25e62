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
#include "engine/Label.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FivaraStoreLayer.h"
#include "lobby/LobbyServices.h"
#include "lobby/LoginSettings.h"
#include "match/CFivaraGobangScene.h"
#include "net/NetConfig.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

// Each test starts its own server, points the game at its gateway port and drives the screens by
// taps. What depends on the server's answer is polled with untilOnline instead of being expected
// at once.
class OnlineLobby : public ScreenTest {
  protected:
    void TearDown() override {
        // The forced answer is set on the class, not on an object, so without this reset it could
        // reach the next test.
        FivaraLoginLayer::setShowLoginButtonForTesting(-1);
        ScreenTest::TearDown();
    }
    // The game pointed at the server, on the hub.
    void launchAgainst(const looptest::ServerProcess& server) {
        const uint16_t gateway = server.port("gateway");
        // Port 0 means the server gave no gateway to connect to; the server's log is printed to
        // show why.
        ASSERT_NE(gateway, 0) << server.logText();
        launchAgainstGateway(gateway);
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
    }
    // Looked up afresh on every call, because the scene changes during a test. Null while no scene
    // runs or another screen is showing, so it can be polled during the change.
    FivaraRoomLayer* lobbyLayer() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? dynamic_cast<FivaraRoomLayer*>(scene->getChildByName(FivaraRoomLayer::kName))
                     : nullptr;
    }
    // A room on the first panel stands for the room list having arrived; the lobby layer alone can
    // be there before it.
    bool roomsShown() const {
        FivaraRoomLayer* lobby = lobbyLayer();
        return lobby && lobby->roomOfPanel(0) != nullptr;
    }
    // The hub's online button, through to the lobby with its rooms.
    void enterLobby(const looptest::ServerProcess& server) {
        launchAgainst(server);
        tapNamed("btn_online");
        ASSERT_TRUE(untilOnline([&] { return roomsShown(); })) << server.logText();
    }
    // Searches the direct children of the running scene only, where the lobby's dialogs are
    // expected.
    engine::Node* panel(const char* name) const {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(name);
    }
    // The words of the toast on screen, or "".
    std::string shownToast() const {
        // The text is taken from the first label among the toast's children.
        engine::Node* toast = find("Toast");
        if (!toast) return "";
        for (const auto& child : toast->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        }
        return "";
    }
    // Waits for this toast, letting earlier ones pass.
    bool toastShown(const std::string& text) {
        return untilOnline([&] { return shownToast() == text; });
    }
    // Searches below `root` only, because names such as text_name occur in more than one panel.
    // The tap goes to the widget's middle in world space: a widget of 100 x 40 is hit at its local
    // point (50, 20).
    void tapIn(engine::Node* root, const std::string& name) {
        engine::Node* w = engine::ui::Helper::seekWidgetByName(root, name);
        ASSERT_NE(w, nullptr) << name;
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        tap(p.x, p.y);
    }
    static std::string textIn(engine::Node* root, const std::string& name) {
        auto* text = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(root, name);
        return text ? text->getString() : "<none>";
    }
};

// Follows a guest from the hub to the lobby, checks what the room panels show, then tries a room
// whose points the guest lacks.
TEST_F(OnlineLobby, TheOnlineButtonLogsAGuestInAndTheLobbyShowsThePublicRooms) {
    looptest::ServerProcess server;
    launchAgainst(server);
    tapNamed("btn_online");
    // Checked straight after the tap, before any waiting, since the overlay is gone again once the
    // rooms are shown.
    EXPECT_NE(find("FivaraLoadLayer"), nullptr);
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraRoomScene::kName; }))
        << server.logText();
    EXPECT_EQ(getStoredLoginType(), kLoginGuest) << "no external accounts on the desktop";
    ASSERT_TRUE(untilOnline([&] { return roomsShown(); })) << server.logText();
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
    // A room without a minimum would let the guest in, and the refusal below would prove nothing.
    ASSERT_NE(advanced->minPoints, 0);
    EXPECT_FALSE(lobbyLayer()->requestEnterRoom(advanced->roomId));
    EXPECT_EQ(textIn(lobbyLayer(), "text_tishiText"),
              getStrByLanguage(IDX_LN_Integral_Not_Enough, 0));
}

TEST_F(OnlineLobby, AFirstStartWithExternalAccountsOfferedShowsTheLoginScreenThenAGuestGetsIn) {
    looptest::ServerProcess server;
    // Set before the online button is tapped, so that the login step finds external accounts on
    // offer and stops at the login screen.
    FivaraLoginLayer::setShowLoginButtonForTesting(1);
    launchAgainst(server);
    tapNamed("btn_online");
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraLoginScene::kName; }))
        << server.logText();
    tapNamed("btn_youke");
    ASSERT_TRUE(untilOnline([&] { return sceneName() == FivaraRoomScene::kName; }))
        << server.logText();
    EXPECT_EQ(getStoredLoginType(), kLoginGuest);
    EXPECT_TRUE(untilOnline([&] { return roomsShown(); }));
}

// Skips requestEnterRoom, which would refuse on the client. The expected text is the
// insufficient-privilege one, not the too-few-points one of the local check, so it shows that the
// refusal came from the server.
TEST_F(OnlineLobby, TheServerKeepsOutAPlayerWithTooFewPointsEvenWhenTheClientDoesNotCheck) {
    looptest::ServerProcess server;
    enterLobby(server);
    const protocol::room_info* advanced = lobbyLayer()->roomOfPanel(2);
    ASSERT_NE(advanced, nullptr);
    lobby::services().sendEnterRoom(advanced->roomId);  // past the lobby's own check
    ASSERT_TRUE(untilOnline([&] {
        return textIn(lobbyLayer(), "text_tishiText") ==
               getStrByLanguage(IDX_LN_Insufficient_Privilege, 0);
    })) << server.logText();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);
}

TEST_F(OnlineLobby, ANicknameIsChangedAndAForbiddenOneRefused) {
    looptest::ServerProcess server;
    enterLobby(server);
    tapNamed("btn_user");
    engine::Node* info = panel(FivaraPlayerInfoLayer::kName);
    ASSERT_NE(info, nullptr);
    auto* field = engine::ui::Helper::seekWidgetByName<engine::ui::TextField>(info, "tf_nickname");
    ASSERT_NE(field, nullptr);
    initToast();

    // The refused name goes first, so the success toast awaited afterwards can only belong to the
    // second attempt.
    field->setString("admin");
    tapIn(info, "btn_ok");
    EXPECT_TRUE(toastShown(LN_Modify_Nickname_Failed)) << server.logText();
    field->setString("新棋手");
    tapIn(info, "btn_ok");
    EXPECT_TRUE(toastShown(LN_Modify_Nickname_Success)) << server.logText();
    // The new name must reach both the open panel and the lobby behind it.
    EXPECT_EQ(textIn(info, "text_name"), "新棋手");
    EXPECT_EQ(textIn(lobbyLayer(), "text_name"), "新棋手");
}

TEST_F(OnlineLobby, ASkinIsBoughtWithEnoughGoldAndRefusedWithTooLittle) {
    looptest::ServerProcess server;
    enterLobby(server);
    tapNamed("btn_store");
    auto* store = dynamic_cast<FivaraStoreLayer*>(panel(FivaraStoreLayer::kName));
    ASSERT_NE(store, nullptr);
    // Kept as text, to notice the change after the purchase and to work out what was paid.
    const std::string goldBefore = textIn(store, "text_gold");
    // A guest starts with less gold than the dearest skin costs.
    store->select(5);
    tapIn(store, "btn_buy");
    // The buy button only opens the confirmation; the purchase goes on with the yes button.
    ASSERT_TRUE(engine::ui::Helper::seekWidgetByName(store, "dl_confirm")->isVisible());
    tapIn(store, "btn_yes");
    EXPECT_TRUE(toastShown(getStrByLanguage(IDX_LN_Failed_Buy, 0))) << server.logText();
    EXPECT_FALSE(FivaraStoreLayer::isOwned(5));

    store->select(1);
    tapIn(store, "btn_buy");
    tapIn(store, "btn_yes");
    EXPECT_TRUE(toastShown(getStrByLanguage(IDX_LN_Succeed_Buy, 0))) << server.logText();
    // Ownership and the gold shown are waited for separately, as neither has to be up to date when
    // the toast appears.
    EXPECT_TRUE(untilOnline([&] { return FivaraStoreLayer::isOwned(1); }));
    // Without this wait the subtraction below could read the old amount and give 0.
    EXPECT_TRUE(untilOnline([&] { return textIn(store, "text_gold") != goldBefore; }));
    // Skin 1 is priced under the board skin base plus 1, and the gold must have dropped by exactly
    // that price.
    EXPECT_EQ(std::stoi(goldBefore) - std::stoi(textIn(store, "text_gold")),
              lobby::services().storePrice(protocol::kBoardSkinPropBase + 1));
}

TEST_F(OnlineLobby,
       AServerLostInTheLobbyOpensOneReconnectDialogAndARestartedServerLetsThePlayerBackIn) {
    // Held by pointer so that the server can be ended in the middle of the test.
    auto server = std::make_unique<looptest::ServerProcess>();
    launchAgainst(*server);
    tapNamed("btn_online");
    ASSERT_TRUE(untilOnline([&] { return roomsShown(); })) << server->logText();

    server.reset();  // killed: the heartbeat goes unanswered, the re-login fails
    ASSERT_TRUE(untilOnline([&] { return FivaraLoginFrame::isShowing(); }));
    // Counted over all children, because a lookup by name would find one dialog and not reveal a
    // second. Each match adds 1.
    int dialogs = 0;
    for (const auto& child : engine::Director::getInstance()->getRunningScene()->getChildren())
        dialogs += child->getName() == FivaraLoginFrame::kName;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);

    looptest::ServerProcess restarted;
    const uint16_t gateway = restarted.port("gateway");
    ASSERT_NE(gateway, 0) << restarted.logText();
    // The new server has its own gateway port. Only that field of the current settings is
    // replaced, and it must be in place before the dialog's button starts the next login.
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
    ASSERT_TRUE(untilOnline([&] {
        // The lobby was never left, so its old rooms may still be on the panels and roomsShown
        // alone could pass at once. The login line in the new server's log shows that the player
        // really came back, and the missing overlay that loading is over.
        return restarted.logText().find("login") != std::string::npos && roomsShown() &&
               engine::Director::getInstance()->getRunningScene()->getChildByName(
                   "FivaraLoadLayer") == nullptr;
    })) << restarted.logText();
    EXPECT_FALSE(FivaraLoginFrame::isShowing());
}

}  // namespace
#endif
