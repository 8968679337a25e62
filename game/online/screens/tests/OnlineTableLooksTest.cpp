// The online table around the game itself: what a finished game does to
// the cached points and records, the opponent's avatar arriving late, the
// guide lines while aiming, when the chat button is offered, the result
// screen's buttons, and the table's play time.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "OnlineTableFixture.h"
#include "engine/FileUtils.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraPlayerInfoLayer.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/Statistics.h"
#include "match/Titles.h"
#include "online/FivaraOnlineGameOverLayer.h"

using namespace screentest;
using namespace FivaraOnline;

namespace {

// Plays the table logic's part by calling the listener methods on an open table, then reads the
// outcome from the widgets, the cached player data and the analytics log. The room list, the
// current room and the players live in singletons shared with the table, so the tests fill them
// through inRoom() and seated() and TearDown empties them. Time passes only through frame() and
// wait(), which is how the timed looks, the animation and the play time are driven.
constexpr uint32_t kMe = 501;
constexpr uint32_t kOther = 502;
constexpr int kRoom = 101;
constexpr int kFriendRoom = 900;

class OnlineTableLooks : public OnlineTableTest {
  protected:
    void SetUp() override {
        OnlineTableTest::SetUp();
        Stat_ResetForTesting();
        // Every test starts in the public room; one that needs another room sets it again before
        // opening the table.
        inRoom(kRoom);
    }
    void TearDown() override {
        // The singletons outlive the fixture, so players, room or list left here would still be
        // there for the next test.
        SaveUserInfoModule::getInstance()->clearUserData();
        SaveSelectGameModule::getInstance()->setCurrentRoom(-1);
        SaveRoomListModule::getInstance()->setRoomList({});
        OnlineTableTest::TearDown();
    }
    // Both rooms are listed whichever is current. They differ in roomType, which is what decides
    // the chat button's friend table case.
    static void inRoom(int roomId) {
        protocol::room_info pub;
        pub.roomId = kRoom;
        pub.roomType = 1;
        pub.level = 1;
        protocol::room_info friends;
        friends.roomId = kFriendRoom;
        friends.roomType = protocol::room_info::kFriendRoomType;
        const protocol::room_info rooms[] = {pub, friends};
        SaveRoomListModule::getInstance()->setRoomList(rooms);
        SaveSelectGameModule::getInstance()->setCurrentRoom(roomId);
    }
    // The user at `mySeat` with `myPoints`, the opponent with `otherPoints`.
    static void seated(int mySeat, int64_t myPoints, int64_t otherPoints) {
        auto* users = SaveUserInfoModule::getInstance();
        // Clearing first lets a test seat the players repeatedly: each case then starts from empty
        // records, so the expected wins, losses and draws are absolute counts, not running totals.
        users->clearUserData();
        protocol::user_back me;
        me.userId = kMe;
        me.points = myPoints;
        // The user's points are held twice, here and in the player list below, and a finished game
        // has to change both.
        users->setUserLogonResult(me);
        for (auto [id, seat, points] :
             {std::tuple{kMe, mySeat, myPoints}, std::tuple{kOther, 1 - mySeat, otherPoints}}) {
            player_info p;
            p.userId = id;
            p.seat = seat;
            p.points = points;
            p.nickname = "player " + std::to_string(id);
            users->addPlayerInfo(p);
        }
    }
    // The lookup is dereferenced unchecked, so the id must have been added by seated() beforehand.
    static const player_info& cached(uint32_t id) {
        return *SaveUserInfoModule::getInstance()->findPlayerInfo(id);
    }
    engine::Node* named(const std::string& name) const {
        return table->getRoot()->findByName(name);
    }
    std::string textIn(const char* slot, const char* name) const {
        auto* text = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(
            engine::ui::Helper::seekWidgetByName(table->getRoot(), slot), name);
        return text ? text->getString() : "<none>";
    }
    engine::ui::ImageView* opponentHead() const {
        return engine::ui::Helper::seekWidgetByName<engine::ui::ImageView>(
            engine::ui::Helper::seekWidgetByName(table->getRoot(), "dl_opponent"), "img_head");
    }
    // Reads the whole log afresh on each call, so a later result also contains the earlier
    // entries; a log that cannot be opened reads as empty.
    std::string analytics() const {
        std::ifstream in(dir / "analytics.log");
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
};

// The search resumes one character after each hit, so overlapping occurrences count too.
int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(OnlineTableLooks, AFinishedGameCountsInTheRecordsAndThePointsStopAtMinusThirty) {
    // The result screen shows points after minus points before, not the change sent: from -28 a
    // loss of 5 stops at -30 and reads "-2". The record follows the change sent, so a loss that
    // takes nothing still counts as a loss. In the saturating case the text is INT64_MAX less the
    // 100 points held before.
    const struct {
        int64_t mine, other, change;    // points before, the user's change
        int64_t mineAfter, otherAfter;  // points after
        const char* shown;              // the change on the result screen
        int wins, losses, draws;        // the user's record; the opponent's mirrors it
    } cases[] = {
        {100, 40, 10, 110, 30, "+10", 1, 0, 0},
        {-30, 50, -5, -30, 55, "0", 0, 1, 0},    // already at the floor: stays there
        {-28, 0, -5, -30, 5, "-2", 0, 1, 0},     // only what is left above the floor goes
        {20, -30, 10, 30, -30, "+10", 1, 0, 0},  // the opponent's loss stops at the floor too
        {-40, 0, -5, -40, 5, "0", 0, 1, 0},      // below the floor a loss takes nothing
        {7, 9, 0, 7, 9, "0", 0, 0, 1},
        // An absurd change from the wire saturates instead of wrapping round.
        {100, 0, INT64_MAX, INT64_MAX, -30, "+9223372036854775707", 1, 0, 0},
    };
    // The user sits at seat 1 here, so change[1] below is the user's and change[0] the opponent's.
    // One table serves all the cases.
    openTable(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mine) + " " + std::to_string(c.change));
        seated(1, c.mine, c.other);
        GameOverStruct over;
        over.reason = c.change == 0 ? GameOverStruct::kOnBoard : GameOverStruct::kGaveUp;
        over.change[1] = c.change;
        // Negating is fine for INT64_MAX, but a case with INT64_MIN would overflow here.
        over.change[0] = -c.change;
        table->dealGameOver(&over);
        frame();
        EXPECT_EQ(cached(kMe).points, c.mineAfter);
        EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->points, c.mineAfter);
        EXPECT_EQ(cached(kOther).points, c.otherAfter);
        EXPECT_EQ(cached(kMe).wins, c.wins);
        EXPECT_EQ(cached(kMe).losses, c.losses);
        EXPECT_EQ(cached(kMe).draws, c.draws);
        EXPECT_EQ(cached(kOther).wins, c.losses);
        EXPECT_EQ(cached(kOther).losses, c.wins);
        EXPECT_EQ(cached(kOther).draws, c.draws);
        EXPECT_EQ(textIn("dl_oneself", "text_title"), getChenghao(static_cast<int>(c.mineAfter)));
        EXPECT_EQ(textIn("dl_opponent", "text_title"), getChenghao(static_cast<int>(c.otherAfter)));
        // No case closes the result screen, so from the second pass on, the layer found here must
        // already show the new game's change and not the previous one.
        auto* result =
            dynamic_cast<FivaraOnlineGameOverLayer*>(find(FivaraOnlineGameOverLayer::kName));
        ASSERT_NE(result, nullptr);
        auto* change = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(result->getRoot(),
                                                                              "text_change");
        ASSERT_NE(change, nullptr);
        EXPECT_EQ(change->getString(), c.shown);
    }
}

TEST_F(OnlineTableLooks, TheResultScreenSharesShowsTheOpponentAndPlaysAgainOnlyWithThePoints) {
    // A room that needs more points than the user has: playing again is refused.
    protocol::room_info strict;
    strict.roomId = kRoom;
    strict.roomType = 1;
    strict.level = 1;
    // The user starts with 10 points and wins 10 below, and the resulting 20 still falls short of
    // 100.
    strict.minPoints = 100;
    const protocol::room_info rooms[] = {strict};
    SaveRoomListModule::getInstance()->setRoomList(rooms);
    SaveSelectGameModule::getInstance()->setCurrentRoom(kRoom);
    openTable(0);
    seated(0, 10, 10);
    GameOverStruct over;
    over.reason = GameOverStruct::kGaveUp;
    over.change[0] = 10;
    over.change[1] = -10;
    table->dealGameOver(&over);
    frame();

    tapNamed("btn_share");
    EXPECT_NE(app->getClipboardText(), "") << "the desktop shares through the clipboard";
    tapNamed("btn_playerBox");
    EXPECT_NE(find(FivaraPlayerInfoLayer::kName), nullptr);
    // The player's card is removed directly so that the next tap is meant for the result screen
    // again.
    find(FivaraPlayerInfoLayer::kName)->removeFromParent();

    tapNamed("btn_continue");
    // Refusal means the result screen closes, the table goes idle with its start button back, and
    // no loading layer for a new game appears.
    EXPECT_EQ(find(FivaraOnlineGameOverLayer::kName), nullptr);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kIdle);
    EXPECT_TRUE(named("btn_start")->isVisibleOnScreen());
    EXPECT_EQ(find("FivaraLoadLayer"), nullptr);
}

TEST_F(OnlineTableLooks, TheOpponentsAvatarIsLookedForEachSecondUntilItsFileIsThere) {
    openTable(0);
    player_info other;
    other.userId = kOther;
    other.seat = 1;
    other.avatarUrl = "http://127.0.0.1:9/avatar.png";
    table->loadUser(1, &other);
    frame();
    // With an address but no file yet, the stock picture stands in while the scheduled look keeps
    // running.
    EXPECT_EQ(opponentHead()->getFileName(), "fivaraOnline_roomLayer/btn_player1.png");
    EXPECT_TRUE(table->isScheduled("updateImage"));
    // Long enough for two looks, so one failed look must not end the schedule.
    wait(2.1);
    EXPECT_TRUE(table->isScheduled("updateImage")) << "still no file";

    // The download lands: the next look finds it and the looking stops.
    const std::string file = (dir / (std::to_string(kOther) + ".png")).string();
    // The table looks for a file named after the user id in this directory. Any real image will
    // do, so one of the game's own is copied there in place of a download.
    std::filesystem::copy_file(engine::FileUtils::getInstance()->fullPathForFilename(
                                   "fivaraOnline_playLayer/img_mark.png"),
                               file);
    wait(1.1);
    EXPECT_EQ(opponentHead()->getFileName(), file);
    EXPECT_FALSE(table->isScheduled("updateImage"));

    // A player with no avatar address is not waited for.
    player_info plain;
    // A different id keeps the file just copied for the first opponent from matching this one.
    plain.userId = kOther + 1;
    plain.seat = 1;
    plain.sex = 1;
    table->loadUser(1, &plain);
    // No frame runs after loadUser(), so the picture has to be set within the call itself.
    EXPECT_EQ(opponentHead()->getFileName(), "fivaraOnline_roomLayer/btn_player.png");
    EXPECT_FALSE(table->isScheduled("updateImage"));
}

TEST_F(OnlineTableLooks, TheGuideLinesFollowTheFingerWhileAimingAndGoWithTheAim) {
    openTable(0);
    table->dealGameStart();
    // The touches below aim only because it is the user's turn at seat 0.
    turn(0, 30);
    engine::Node* across = named("img_heng");
    engine::Node* down = named("img_shu");
    ASSERT_NE(across, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_FALSE(across->isVisibleOnScreen());
    // Tells whether both lines cross at a board point. The lines' positions are relative to their
    // parents, so they are converted to world space first; the horizontal line is compared by y
    // alone and the vertical one by x alone, each within half a unit.
    auto through = [&](int x, int y) {
        const engine::Vec2 point = table->pointOnScreen(x, y);
        const engine::Vec2 a = across->getParent()->convertToWorldSpace(across->getPosition());
        const engine::Vec2 d = down->getParent()->convertToWorldSpace(down->getPosition());
        return across->isVisibleOnScreen() && down->isVisibleOnScreen() &&
               std::abs(a.y - point.y) < 0.5f && std::abs(d.x - point.x) < 0.5f;
    };
    using Phase = engine::EventDispatcher::TouchPhase;
    app->injectTouch(Phase::Began, table->pointOnScreen(7, 7));
    frame();
    EXPECT_TRUE(through(7, 7));
    app->injectTouch(Phase::Moved, table->pointOnScreen(3, 11));
    frame();
    EXPECT_TRUE(through(3, 11));
    app->injectTouch(Phase::Ended, table->pointOnScreen(3, 11));
    frame();
    EXPECT_TRUE(through(3, 11)) << "the lines stay with the aimed point";

    // Aiming again and lifting the finger off the board clears it all.
    app->injectTouch(Phase::Began, table->pointOnScreen(5, 5));
    frame();
    EXPECT_TRUE(through(5, 5));
    // 60 to the left of the first column is well beyond the half spacing within which a touch
    // still hits a point.
    const engine::Vec2 off = table->pointOnScreen(0, 7) - engine::Vec2{60, 0};
    app->injectTouch(Phase::Moved, off);
    frame();
    EXPECT_TRUE(through(5, 5)) << "off the grid the lines stay on the last point";
    app->injectTouch(Phase::Ended, off);
    frame();
    EXPECT_FALSE(across->isVisibleOnScreen());
    EXPECT_FALSE(down->isVisibleOnScreen());
    // A default BoardPoint stands for no aim. Lifting on a point keeps the aim, as checked above;
    // lifting off the grid drops it together with the lines.
    EXPECT_EQ(table->getAim(), BoardPoint{});
}

TEST_F(OnlineTableLooks, TheChatButtonIsOfferedInChineseAwayFromFriendTablesAtStartAndReturn) {
    const struct {
        const char* locale;
        int room;
        bool offered;
    } cases[] = {
        {"zh_CN", kRoom, true},  {"zh_TW", kRoom, true},        {"ja_JP", kRoom, false},
        {"en_US", kRoom, false}, {"zh_CN", kFriendRoom, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " in room " + std::to_string(c.room));
        // Locale and room are set before openTable(), which launches the game; shutDown() at the
        // end of the pass lets the next case launch with its own.
        locale = c.locale;
        inRoom(c.room);
        openTable(0);
        table->dealGameStart();
        frame();
        EXPECT_EQ(named("btn_chat")->isVisibleOnScreen(), c.offered);
        // The button's timer has to agree with its visibility, so where chat is not offered no
        // update may be running that could bring it back.
        EXPECT_EQ(table->isScheduled("updateChatBtn"), c.offered);
        GameOverStruct over;
        table->dealGameOver(&over);
        tapNamed("btn_close");
        EXPECT_FALSE(named("btn_chat")->isVisibleOnScreen()) << "the idle table has no chat";
        CallReComeGameInfo info;
        info.seatToMove = 0;
        info.secondsLeft = 20;
        // Coming back enters the running game without dealGameStart(), so this path has to decide
        // on the chat button by itself.
        table->dealReComeGetGameInfo(&info);
        frame();
        EXPECT_EQ(named("btn_chat")->isVisibleOnScreen(), c.offered) << "back in a running game";
        shutDown();
    }
}

TEST_F(OnlineTableLooks, TheStartShowsWhoMovesFirstAndTheAnimationGoesByItself) {
    openTable(1);
    table->dealGameStart();
    frame();
    auto* mark = dynamic_cast<engine::ui::ImageView*>(named("img_xianshou"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisibleOnScreen());
    // The picture depends on the seat; this is the one for a user at seat 1.
    EXPECT_EQ(mark->getFileName(), "fivaraOnline_playLayer/img_xianshou1.png");
    EXPECT_NE(table->getChildByName("start_animation"), nullptr);
    // Nothing is tapped in this time, so the animation has to remove itself.
    wait(4.2);
    EXPECT_EQ(table->getChildByName("start_animation"), nullptr);
}

TEST_F(OnlineTableLooks, ThePlayTimeIsCountedWhileTheTableIsShownAndInTheForeground) {
    openTable(0);
    wait(1.0);
    app->enterBackground();
    const std::string afterBackground = analytics();
    // Going to the background must write the first stretch of play at once, before the table is
    // closed.
    EXPECT_EQ(count(afterBackground, "\"fivaraOnline\""), 1) << afterBackground;
    wait(5.0);
    app->enterForeground();
    wait(1.0);
    // Replacing the scene ends the second stretch, which began on return to the foreground. Two
    // entries in all show that each stretch is logged once; their lengths are not compared.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    frame();
    const std::string all = analytics();
    EXPECT_EQ(count(all, "\"fivaraOnline\""), 2) << all;
    EXPECT_EQ(count(all, "\"playtime\""), 2) << all;
}

}  // namespace
