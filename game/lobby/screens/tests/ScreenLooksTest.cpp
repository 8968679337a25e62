// Every lobby screen opened in each interface language. With FIVARA_SHOT_DIR
// set, each one is written there as a picture to look at; either way each
// must open with its words filled in.
#include "LobbyScreens.h"
#include "lobby/FivaraAgreementScene.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/FivaraSettingLayer.h"
#include "lobby/FivaraStoreLayer.h"
#include "lobby/LobbyPanel.h"
#include "text/GameText.h"

using namespace screentest;

namespace {

// Runs each test once for each language. The locale is set before launch(), so the app starts in
// it and no test has to switch languages midway.
class LobbyLooks : public LobbyScreenTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        LobbyScreenTest::SetUp();
        locale = GetParam();
        launch();
    }
    // Takes a panel away without its own close button and runs a frame, so the next picture does
    // not show it.
    void closePanel(const char* name) {
        scene()->removeChildByName(name);
        frame();
    }
};

TEST_P(LobbyLooks, LoadingOverlayAndReconnectDialog) {
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kRequest);
    wait(0.5);
    snapshot("load");
    // The overlay goes first, so that the dialog is pictured alone.
    FivaraLoadLayer::dismiss(scene());
    FivaraLoginFrame* dialog = FivaraLoginFrame::open({});
    frame();
    EXPECT_FALSE(textOf(dialog, "text_title").empty());
    snapshot("reconnect");
}

TEST_P(LobbyLooks, LoginScreenWithAndWithoutTheExternalAccount) {
    openLogin();
    snapshot("login");
    // The screen is built anew after the override is set, and the second picture shows the
    // external account's button. TearDown() resets the override.
    FivaraLoginLayer::setShowLoginButtonForTesting(1);
    openLogin();
    snapshot("login-qq");
    tapIn(loginLayer(), "btn_xieyi");
    frame();
    EXPECT_EQ(sceneName(), FivaraAgreementScene::kName);
    snapshot("agreement");
    back();
    frame();
    EXPECT_EQ(sceneName(), FivaraLoginScene::kName)
        << "the agreement page pops back to the login screen";
}

TEST_P(LobbyLooks, LobbyAndItsPanels) {
    // The user goes in before openLobby(), which would otherwise supply its own with 120 and 50.
    fake.giveUser(1001, "棋手1001", 1280, 350);
    // The store gets both kinds of entry: prop 1025 is owned, while 1026 to 1029 only have prices,
    // from 200 to 500.
    fake.giveProp(1024 + 1, 3650);
    fake.givePrice(1024 + 2, 200);
    fake.givePrice(1024 + 3, 300);
    fake.givePrice(1024 + 4, 400);
    fake.givePrice(1024 + 5, 500);
    openLobby();
    EXPECT_FALSE(textOf(lobbyLayer(), "text_integral").empty());
    EXPECT_FALSE(textOf(lobbyLayer(), "text_title").empty());
    snapshot("lobby");

    // A refused entry with a text brings up the tip. It is hidden again below, so it does not
    // cover the panels pictured next.
    lobbyLayer()->onHallEnterRoomCallback(false, getStrByLanguage(IDX_LN_Integral_Not_Enough, 0));
    snapshot("lobby-tip");
    lobby::setShown(lobbyLayer(), "dl_tishi", false);

    tapIn(lobbyLayer(), "btn_store");
    snapshot("store");
    closePanel(FivaraStoreLayer::kName);

    tapIn(lobbyLayer(), "btn_set");
    snapshot("settings");
    closePanel(FivaraSettingLayer::kName);

    tapIn(lobbyLayer(), "btn_user");
    // The records are answered after the panel has been opened, through the lobby layer's
    // callback, so the picture shows them filled in.
    protocol::user_gamesinfo records;
    records.gameId = 3;
    records.points = 1280;
    records.wins = 30;
    records.losses = 12;
    records.draws = 3;
    records.escapes = 1;
    fake.records = records;
    lobbyLayer()->onHallGetGamesInfoCallBack(true, "");
    snapshot("player");
    closePanel(FivaraPlayerInfoLayer::kName);

    protocol::player_info opponent;
    opponent.userId = 2002;
    opponent.nickname = "对手2002";
    opponent.points = 40;
    // The opponent's panel is added directly from a record made here, with no tap in the lobby. It
    // bears the same name as the player's own panel, so that one has to be closed first for
    // closePanel() to find the right one.
    scene()->addChild(FivaraPlayerInfoLayer::createLayer(1, &opponent), 999,
                      FivaraPlayerInfoLayer::kName);
    snapshot("opponent");
    closePanel(FivaraPlayerInfoLayer::kName);

    tapIn(lobbyLayer(), "btn_help");
    snapshot("help");
}

// Three tests in three languages make nine runs.
INSTANTIATE_TEST_SUITE_P(Languages, LobbyLooks, ::testing::Values("zh_CN", "zh_TW", "ja_JP"));

}  // namespace
