// The lobby's panels: the settings switches, the board-skin store and the
// player information panel, opened from the lobby's buttons.
#include "LobbyScreens.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/FivaraSettingLayer.h"
#include "lobby/FivaraStoreLayer.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

// The panels open from the lobby's buttons but hang on the scene, beside the lobby layer. `fake`
// records what they ask for, and the tests play the server's answer by calling the lobby's
// callbacks themselves.
class LobbyPanels : public LobbyScreenTest {
  protected:
    // Null stands for a missing child as well as for one of another type, so one check covers
    // both.
    template <typename T>
    T* panel(const char* name) const {
        return dynamic_cast<T*>(scene()->getChildByName(name));
    }
    std::string normalPicture(engine::Node* root, const std::string& name) {
        auto* b = engine::ui::Helper::seekWidgetByName<engine::ui::Button>(root, name);
        return b ? b->getNormalFile() : "<none>";
    }
};

TEST_F(LobbyPanels, SettingsFlipAndKeepTheSoundAndThePlacingMode) {
    openLobby();
    tapIn(lobbyLayer(), "btn_set");
    auto* settingsPanel = panel<FivaraSettingLayer>(FivaraSettingLayer::kName);
    ASSERT_NE(settingsPanel, nullptr);
    EXPECT_EQ(settingsPanel->getLocalZOrder(), FivaraRoomLayer::kPanelZOrder);
    EXPECT_EQ(normalPicture(settingsPanel, "btn_sound"),
              "fivaraOnline_settingLayer/btn_SoundOpen.png");
    EXPECT_EQ(normalPicture(settingsPanel, "btn_type"), "fivaraOnline_settingLayer/btn_slide.png");
    EXPECT_FALSE(shown(settingsPanel, "btn_change")) << "no external accounts on the desktop";
    EXPECT_FALSE(shown(settingsPanel, "btn_attestation"));
    tapIn(settingsPanel, "btn_sound");
    tapIn(settingsPanel, "btn_type");
    // The default passed is the opposite of the expected value, here and for the type below, so a
    // key that was not written fails the test.
    EXPECT_FALSE(settings()->getBoolForKey("fivara_sound", true));
    EXPECT_EQ(settings()->getIntegerForKey("fivara_type", 0), 1);
    EXPECT_EQ(normalPicture(settingsPanel, "btn_sound"),
              "fivaraOnline_settingLayer/btn_SoundClose.png");
    EXPECT_EQ(normalPicture(settingsPanel, "btn_type"), "fivaraOnline_settingLayer/btn_click.png");
    tapIn(settingsPanel, "btn_close");
    frame();
    EXPECT_EQ(panel<FivaraSettingLayer>(FivaraSettingLayer::kName), nullptr);
}

TEST_F(LobbyPanels, TheStoreSellsAtTheKnownPriceOnlyAndUsesOwnedSkins) {
    // The last two numbers are points and gold: 0 points, 500 gold.
    fake.giveUser(1001, "p", 0, 500);
    openLobby();
    // Board skin n is prop 1024 + n, so this makes skin 1 an owned one and leaves skin 3 to be
    // bought.
    fake.giveProp(1024 + 1, 3650);
    tapIn(lobbyLayer(), "btn_store");
    auto* store = panel<FivaraStoreLayer>(FivaraStoreLayer::kName);
    ASSERT_NE(store, nullptr);
    initStoreLayerText();
    // The name is sought below this skin's own widget, so the label of another skin cannot be
    // taken for it.
    auto* skin3 = engine::ui::Helper::seekWidgetByName(store, "dl_skin3");
    EXPECT_EQ(textOf(skin3, "text_name"), g_boardName[3]);
    EXPECT_EQ(textOf(store, "text_gold"), "500");

    // Skin 3 without a price: nothing is sold.
    tapIn(store, "dl_skin3");
    EXPECT_EQ(store->getSelected(), 3);
    ASSERT_TRUE(shown(store, "btn_buy"));
    tapIn(store, "btn_buy");
    EXPECT_FALSE(shown(store, "dl_confirm"));
    EXPECT_FALSE(fake.lastBuy);
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Failed_Buy, 0));
    wait(2.5);  // toasts show one after another

    // The price arrives while the store is open and skin 3 stays selected; the next tap on buy has
    // to look it up again.
    fake.givePrice(1024 + 3, 200);
    tapIn(store, "btn_buy");
    ASSERT_TRUE(shown(store, "dl_confirm"));
    EXPECT_EQ(textOf(store, "text_confirmPrice"), "200");
    tapIn(store, "btn_yes");
    // The request leaves on btn_yes, after the confirmation. The check must stop the test here,
    // since the lines below dereference lastBuy.
    ASSERT_TRUE(fake.lastBuy);
    // The price goes out as a change of gold, so 200 becomes -200.
    EXPECT_EQ(fake.lastBuy->goldChange, -200);
    EXPECT_EQ(fake.lastBuy->propId, 1024 + 3);
    EXPECT_EQ(fake.lastBuy->count, 1);
    EXPECT_EQ(fake.lastBuy->days, 3650);
    EXPECT_EQ(fake.lastBuy->userId, 1001u);
    // The server's refusal reaches the store's user through the lobby layer and gives the same
    // toast as a missing price.
    lobbyLayer()->onStoreCallback(false, "");
    frame();
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Failed_Buy, 0));

    // Skin 1 is owned: it can be put in use, and the choice is kept.
    tapIn(store, "dl_skin1");
    EXPECT_FALSE(shown(store, "btn_buy"));
    tapIn(store, "btn_use");
    EXPECT_EQ(settings()->getIntegerForKey("board_using", 0), 1);
    tapIn(store, "btn_return");
    frame();
    EXPECT_EQ(panel<FivaraStoreLayer>(FivaraStoreLayer::kName), nullptr);
}

TEST_F(LobbyPanels, ThePlayerPanelShowsTheRecordAndChangesTheNickname) {
    fake.giveUser(1001, "旧名字", 250, 0);
    openLobby();
    // Cleared so that the records request found below can come from opening the panel and from
    // nothing earlier.
    fake.sent.clear();
    tapIn(lobbyLayer(), "btn_user");
    auto* info = panel<FivaraPlayerInfoLayer>(FivaraPlayerInfoLayer::kName);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(wasSent("records 1001"));
    EXPECT_FALSE(shown(info, "dl_opponent"));

    lobbyLayer()->onHallGetGamesInfoCallBack(false, "");
    frame();
    initToast();
    EXPECT_EQ(shownToast(), LN_Get_Record_Failed);
    wait(2.5);  // toasts show one after another
    protocol::user_gamesinfo records;
    records.gameId = 3;
    records.points = 250;
    records.wins = 3;
    records.losses = 4;
    records.draws = 1;
    // Escapes are not added to the games: 3 + 4 + 1 = 8. The win rate is 3 / 8 = 37.5 %, cut to 37
    // %, and the escape rate 2 / 8 = 25 %. Counting escapes as games would give 10 games, 30 % and
    // 20 %.
    records.escapes = 2;
    // The callback carries a success flag and a text but no record, so the data must be in place
    // before it is called.
    fake.records = records;
    lobbyLayer()->onHallGetGamesInfoCallBack(true, "");
    EXPECT_EQ(textOf(info, "text_games"), getStrByLanguage(IDX_LN_several_Game, 8));
    EXPECT_EQ(textOf(info, "text_winRate"), "37%");
    EXPECT_EQ(textOf(info, "text_escapeRate"), "25%");
    EXPECT_EQ(textOf(info, "text_integral"), "250");

    // The name field is still empty, which is answered with a toast.
    tapIn(info, "btn_ok");
    EXPECT_EQ(shownToast(), LN_Nickname_Null);
    wait(2.5);
    auto* field = engine::ui::Helper::seekWidgetByName<engine::ui::TextField>(info, "tf_nickname");
    field->setString("新名字");
    tapIn(info, "btn_ok");
    EXPECT_TRUE(wasSent("nickname 新名字"));
    // The waiting picture stays up from the request to its answer, and a refusal has to take it
    // down too.
    EXPECT_TRUE(shown(info, "img_wait"));
    lobbyLayer()->onHallChangeNickNameCallBack(false, "");
    frame();
    EXPECT_EQ(shownToast(), LN_Modify_Nickname_Failed);
    EXPECT_FALSE(shown(info, "img_wait"));
    // The new name is stored first, because the callback does not carry it; it then has to reach
    // this panel and the lobby behind it.
    fake.user->nickname = "新名字";
    lobbyLayer()->onHallChangeNickNameCallBack(true, "");
    EXPECT_EQ(textOf(info, "text_name"), "新名字");
    EXPECT_EQ(textOf(lobbyLayer(), "text_name"), "新名字");
    EXPECT_EQ(field->getString(), "");
}

TEST_F(LobbyPanels, TheOpponentsPanelAsksForFriendshipAndConfirmsARemoval) {
    openLobby();
    protocol::player_info opponent;
    opponent.userId = 2002;
    opponent.nickname = "对手";
    opponent.wins = 1;
    opponent.losses = 1;
    // Added by hand, as the lobby has no button for another player's panel here; the name is
    // needed because panel() searches by it.
    scene()->addChild(FivaraPlayerInfoLayer::createLayer(1, &opponent), 999,
                      FivaraPlayerInfoLayer::kName);
    frame();
    auto* info = panel<FivaraPlayerInfoLayer>(FivaraPlayerInfoLayer::kName);
    EXPECT_FALSE(shown(info, "dl_editor"));
    // One win in 1 + 1 games.
    EXPECT_EQ(textOf(info, "text_winRate"), "50%");
    tapIn(info, "btn_add");
    EXPECT_TRUE(wasSent("add friend 2002"));
    tapIn(info, "btn_delete");
    ASSERT_TRUE(shown(info, "dl_delete"));
    // Declining must send nothing and must leave the removal open to a second try, which the next
    // two taps make.
    tapIn(info, "btn_no");
    EXPECT_FALSE(wasSent("delete friend 2002"));
    tapIn(info, "btn_delete");
    tapIn(info, "btn_yes");
    EXPECT_TRUE(wasSent("delete friend 2002"));
}

}  // namespace
