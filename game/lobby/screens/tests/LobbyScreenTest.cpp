// The lobby: its data requests, the room panels (public rooms only, three at
// most), entering a room and the tip panel, the launch intent, re-login and
// the reconnect dialog, the user panel and the way out.
#include "LobbyScreens.h"
#include "bridge/PlatformBridge.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "match/CFivaraGobangScene.h"
#include "online/GameCreator.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

// `fake` stands in for the hall: it holds the user, rooms and props the lobby reads and lists the
// requests sent. Its answers do not come by themselves; a test fills in the data and then calls
// the matching callback.
class Lobby : public LobbyScreenTest {
  protected:
    // A plain node is enough, since these tests ask just whether the overlay is there.
    engine::Node* overlay() const { return scene()->getChildByName(FivaraLoadLayer::kName); }
    // `i` counts panels from 0; with the rooms used here, panel i shows room i + 1.
    void tapRoom(int i) { tapIn(lobbyLayer(), FivaraRoomLayer::kRoomPanelNames[i]); }
};

TEST_F(Lobby, OpeningAsksForPricesPropsAndRoomsBehindTheOverlayAndShowsTheRooms) {
    // Launched step by step, so that the moment before the first request can be seen.
    launch();
    fake.giveUser(1001, "棋手1001", 120, 50);
    engine::Director::getInstance()->replaceScene(FivaraRoomScene::create());
    frame();
    // The requests do not go out with the first frame but shortly after it, and then in a fixed
    // order.
    EXPECT_TRUE(fake.sent.empty());
    wait(0.15);
    EXPECT_EQ(fake.sent, (std::vector<std::string>{"prices", "props", "rooms"}));
    EXPECT_NE(overlay(), nullptr);

    // The arguments are room id, kind, people inside and minimum points; kind 4 is the friend
    // room.
    fake.addRoom(9, 4, 7, 0);  // the friend room first: it takes no panel
    fake.addRoom(1, 1, 12, 0);
    fake.addRoom(2, 2, 5, 100);
    fake.addRoom(3, 3, 2, 1000);
    fake.addRoom(4, 3, 1, 5000);  // a fourth public room finds no panel
    // The answer to the room request is what ends the overlay and fills the panels.
    lobbyLayer()->onHallGetRoomCallback(true, "");
    frame();
    EXPECT_EQ(overlay(), nullptr);
    const char* const* panels = FivaraRoomLayer::kRoomPanelNames;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(shown(lobbyLayer(), panels[i])) << panels[i];
        ASSERT_NE(lobbyLayer()->roomOfPanel(i), nullptr);
        // Rooms 1, 2 and 3 in panels 0, 1 and 2: the friend room at the head of the list has not
        // shifted them.
        EXPECT_EQ(lobbyLayer()->roomOfPanel(i)->roomId, i + 1);
    }
    // The panels use the same names for their texts, so each text is sought below its own panel.
    auto* primary = engine::ui::Helper::seekWidgetByName(lobbyLayer(), panels[0]);
    auto* advanced = engine::ui::Helper::seekWidgetByName(lobbyLayer(), panels[2]);
    EXPECT_EQ(textOf(primary, "text_count"), getStrByLanguage(IDX_LN_Person, 12));
    // A minimum of 0 has a wording of its own, while 1000 is written out as a number.
    EXPECT_EQ(textOf(primary, "text_integral"), getStrByLanguage(IDX_LN_Integral_Free, 0));
    EXPECT_EQ(textOf(advanced, "text_integral"), getStrByLanguage(IDX_LN_Integral_Above, 1000));
    ASSERT_TRUE(shown(lobbyLayer(), "btn_friendRoom"));
    auto* friendRoom = engine::ui::Helper::seekWidgetByName(lobbyLayer(), "btn_friendRoom");
    EXPECT_EQ(textOf(friendRoom, "text_count"), getStrByLanguage(IDX_LN_Person, 7));

    // The user panel.
    EXPECT_EQ(textOf(lobbyLayer(), "text_name"), "棋手1001");
    EXPECT_EQ(textOf(lobbyLayer(), "text_integral"),
              getStrByLanguage(IDX_LN_Integral_Percent, 120));
    EXPECT_EQ(textOf(lobbyLayer(), "text_gold"), "50");
}

// A table left (0xB105, or the other side saying the user left) opens a new
// lobby.
TEST_F(Lobby, LeavingATableComesBackToANewLobby) {
    openLobby();
    engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
    frame();
    // Without this the last check would also pass if the lobby had not been left at all.
    ASSERT_NE(sceneName(), FivaraRoomScene::kName);
    EXPECT_TRUE(GameCreator::getInstance()->enterLobby());
    frame();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);
}

TEST_F(Lobby, AShorterListHidesThePanelsItNoLongerFills) {
    openLobby();
    fake.roomList.clear();
    fake.addRoom(1, 1, 3, 0);
    lobbyLayer()->onHallGetRoomCallback(true, "");
    frame();
    EXPECT_TRUE(shown(lobbyLayer(), "dl_primary"));
    EXPECT_FALSE(shown(lobbyLayer(), "dl_common"));
    // The hidden panel must also let go of its room, or it would still point to one that the new
    // list lacks.
    EXPECT_EQ(lobbyLayer()->roomOfPanel(1), nullptr);
}

TEST_F(Lobby, PointsEqualToTheMinimumEnterOneLessShowsTheTipAndSendsNothing) {
    // 99 points against a minimum of 100: the lobby refuses by itself, before the overlay or a
    // request.
    fake.giveUser(1001, "p", 99, 0);
    openLobby();
    fake.sent.clear();
    tapRoom(1);  // minimum 100
    EXPECT_FALSE(wasSent("enter 2"));
    EXPECT_EQ(overlay(), nullptr);
    ASSERT_TRUE(shown(lobbyLayer(), "dl_tishi"));
    EXPECT_EQ(textOf(lobbyLayer(), "text_tishiText"),
              getStrByLanguage(IDX_LN_Integral_Not_Enough, 0));
    tapIn(lobbyLayer(), "btn_ok");
    EXPECT_FALSE(shown(lobbyLayer(), "dl_tishi"));

    // Changed in the user data without any callback, so the tap has to compare with the points as
    // they are now.
    fake.user->points = 100;
    tapRoom(1);
    EXPECT_TRUE(wasSent("current room 2"));
    EXPECT_TRUE(wasSent("enter 2"));
    EXPECT_NE(overlay(), nullptr);
    // The server may still refuse.
    lobbyLayer()->onHallEnterRoomCallback(false,
                                          getStrByLanguage(IDX_LN_Insufficient_Privilege, 0));
    frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(textOf(lobbyLayer(), "text_tishiText"),
              getStrByLanguage(IDX_LN_Insufficient_Privilege, 0));
    // Acceptance is what makes the lobby leave the friends and enter the game.
    lobbyLayer()->onHallEnterRoomCallback(true, "");
    EXPECT_TRUE(wasSent("leave friends"));
    EXPECT_TRUE(wasSent("enter game"));
}

TEST_F(Lobby, TheLaunchIntentJoinsItsFriendRoomOnceAndShortOnesAreDropped) {
    struct Case {
        std::string intent;
        std::string request;  // "" for none
    };
    // At least eight characters must follow the marker ,roomid:' for the number to be taken.
    // 123456'x has eight and passes; 123456' has seven and is dropped.
    const Case cases[] = {
        {"fivara://open,roomid:'123456'x", "friend room 123456"},
        {"fivara://open,roomid:'123456'", ""},  // seven characters after the marker
        {",roomid:'123456'xx", ""},             // the marker must not start the text
        {"somethingelse", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.intent);
        // Set before the game starts, as a launch is what hands the intent over; from the second
        // case on this takes a relaunch.
        intent = c.intent;
        fake.roomList.clear();
        // Requests of the case before would otherwise be counted in this one.
        fake.sent.clear();
        if (app) relaunch();
        openLobby();
        wait(0.15);
        EXPECT_EQ(wasSent(c.request), !c.request.empty());
        // Counts by the prefix, so a second join or one with a wrong number is caught as well.
        EXPECT_EQ(
            std::count_if(fake.sent.begin(), fake.sent.end(),
                          [](const std::string& s) { return s.rfind("friend room", 0) == 0; }),
            c.request.empty() ? 0 : 1);
        // The intent is used up even when it was dropped, so a later lobby cannot act on it again.
        EXPECT_EQ(PUB_GetGlobelIntent(), "");
    }
}

TEST_F(Lobby, AFriendRoomThatCannotBeJoinedSaysWhyForTheReasonsItKnows) {
    openLobby();
    initToast();
    // The table copies the toast texts when it is built, so it stands after initToast(). Reason 7
    // is one the lobby has no text for and must stay silent.
    const std::pair<char, std::string> cases[] = {
        {1, LN_Room_Full}, {2, LN_Room_Not_Exist}, {7, ""}};
    for (const auto& [reason, toast] : cases) {
        // Cast to int, since a char of 1 or 2 would be traced as a control character.
        SCOPED_TRACE(static_cast<int>(reason));
        lobbyLayer()->onHallEnterFriendRoomCallBack(false, reason);
        frame();
        EXPECT_EQ(shownToast(), toast);
        wait(2.5);  // toasts show one after another
    }
    EXPECT_FALSE(wasSent("enter game"));
    lobbyLayer()->onHallEnterFriendRoomCallBack(true, 0);
    EXPECT_TRUE(wasSent("enter game"));
}

TEST_F(Lobby, AJoinMovingToItsTablesServerWaitsBehindTheOverlayForItsAnswer) {
    openLobby();
    initToast();
    // The move is not yet an answer: the overlay goes up now, and the refusal that follows takes
    // it down and gives its reason.
    lobbyLayer()->onHallFriendRoomMovingCallBack();
    frame();
    ASSERT_NE(overlay(), nullptr);
    lobbyLayer()->onHallEnterFriendRoomCallBack(false, 2);
    frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(shownToast(), LN_Room_Not_Exist);
}

TEST_F(Lobby, ALostHeartbeatReconnectsAndTwoFailuresOpenOneDialog) {
    // Stored before the lobby opens; the login after the reconnect has to carry this type.
    settings()->setIntegerForKey("LoginType", 0);
    openLobby();
    fake.sent.clear();
    lobbyLayer()->onHallCallUserReLoginCallback(true, "");
    // Just the connection at first; the login waits until onConnectSeverCallBack reports success.
    EXPECT_EQ(fake.sent, std::vector<std::string>{"connect"});
    EXPECT_NE(overlay(), nullptr);

    lobbyLayer()->onConnectSeverCallBack(false);
    lobbyLayer()->onConnectSeverCallBack(false);
    frame();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Network_Anomaly, 0));
    int dialogs = 0;
    for (const auto& child : scene()->getChildren())
        dialogs += child->getName() == FivaraLoginFrame::kName;
    EXPECT_EQ(dialogs, 1);
    // While the dialog shows, a lost heartbeat starts nothing by itself.
    lobbyLayer()->onHallCallUserReLoginCallback(true, "");
    // The single entry is still the first connect: from here the player decides, by btn_ok.
    EXPECT_EQ(fake.sent.size(), 1u);

    tapIn(scene()->getChildByName(FivaraLoginFrame::kName), "btn_ok");
    EXPECT_EQ(fake.sent.back(), "connect");
    lobbyLayer()->onConnectSeverCallBack(true);
    EXPECT_EQ(fake.sent.back(), "login 0  ");
    // Cleared so that the whole list can be compared: a new login asks again for the same three
    // things, in the same order, as opening the lobby.
    fake.sent.clear();
    lobbyLayer()->onHallLoginCallback(true, "");
    EXPECT_EQ(fake.sent, (std::vector<std::string>{"prices", "props", "rooms"}));
}

TEST_F(Lobby, ReturnLogsOutButTheBackKeyDoesNot) {
    openLobby();
    // The back key has to come first: `sent` is not cleared here, and a logout from btn_return
    // would spoil the check for its absence.
    back();
    frame();
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    EXPECT_FALSE(wasSent("logout"));
    EXPECT_TRUE(wasSent("leave friends"));

    openLobby();
    tapIn(lobbyLayer(), "btn_return");
    frame();
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    EXPECT_TRUE(wasSent("logout"));
}

TEST_F(Lobby, GoldChangesAndFriendNewsShowWithinASecond) {
    openLobby();
    EXPECT_FALSE(shown(lobbyLayer(), "img_newHint"));
    // No callback announces these changes; the lobby has to notice the flags by itself.
    fake.user->gold = 77;
    fake.currencyChanged = true;
    fake.friendNews = true;
    // A little over a second, so that one regular check surely falls within the wait.
    wait(1.05);
    EXPECT_EQ(textOf(lobbyLayer(), "text_gold"), "77");
    EXPECT_TRUE(shown(lobbyLayer(), "img_newHint"));
    fake.friendNews = false;
    wait(1.05);
    EXPECT_FALSE(shown(lobbyLayer(), "img_newHint"));
}

TEST_F(Lobby, TheSkinInUseIsGivenUpOnlyWhenThePropsTableSaysSo) {
    settings()->setIntegerForKey("board_using", 2);
    // A missing table says nothing about ownership, so skin 2 must be kept; giving it up here
    // would lose the player's choice at each start.
    openLobby();  // no props table yet
    EXPECT_EQ(settings()->getIntegerForKey("board_using", 0), 2);
    fake.giveProp(1024 + 2, 30);
    lobbyLayer()->onHallGetRoomCallback(true, "");
    EXPECT_EQ(settings()->getIntegerForKey("board_using", 0), 2);
    // The prop is still listed but its second value has gone from 30 to 0, which counts as no
    // longer owned; the next room answer then sets the board back to 0.
    fake.props->secondValues[0] = 0;
    lobbyLayer()->onHallGetRoomCallback(true, "");
    EXPECT_EQ(settings()->getIntegerForKey("board_using", 0), 0);
}

}  // namespace
