// The online table against a real fivara-server on loopback with house
// players on: the lobby's room entry opens the table, the start button
// waits for a partner, a lone player is given a house player, and the
// player's stones and the house player's answers are drawn. With
// FIVARA_SHOT_DIR set, the table is written there as pictures to look at.
#include "OnlineLobbyFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "ServerProcess.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "lobby/FivaraRoomScene.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlineGameOverLayer.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayLayer;
using FivaraOnline::FivaraOnlinePlayScene;

namespace {

// Plays on a live table through taps and reads the outcome back from the table layer. Seats are 0
// and 1, and a stone on the board is stored as seat + 1, with 0 for a free point; the helpers
// below rest on that. Each test starts its own server, enters the table, presses start and then
// takes turns, choosing its points with freePoint().
class OnlinePlay : public OnlineLobbyTest {
  protected:
    // From the hub through the lobby into the first public room.
    void enterTable(const looptest::ServerProcess& server) {
        // The ASSERT macros return from the method they stand in, so this one has to be void. The
        // checks follow the order of the way in, and the server's log is printed with the step
        // that failed.
        const uint16_t gateway = server.port("gateway");
        ASSERT_NE(gateway, 0) << server.logText();
        launchAgainstGateway(gateway);
        ASSERT_TRUE(hubToLobby()) << server.logText();
        ASSERT_TRUE(lobbyToFirstRoom()) << server.logText();
        ASSERT_NE(table(), nullptr);
    }
    // Looked up afresh on each call; null while no such layer is shown.
    FivaraOnlinePlayLayer* table() const {
        return dynamic_cast<FivaraOnlinePlayLayer*>(find(FivaraOnlinePlayLayer::kName));
    }
    int stonesOf(int seat) const {
        int n = 0;
        // The comparison counts as 0 or 1, so n grows by one for each stone of the seat.
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y) n += table()->stoneAt(x, y) == seat + 1;
        return n;
    }
    std::string textIn(const std::string& slot, const std::string& name) const {
        engine::Node* s = engine::ui::Helper::seekWidgetByName(table()->getRoot(), slot);
        auto* text = s ? engine::ui::Helper::seekWidgetByName<engine::ui::Text>(s, name) : nullptr;
        return text ? text->getString() : "<none>";
    }
    // False for a hidden widget and for one that does not exist.
    bool shown(const std::string& name) const {
        engine::Node* w = engine::ui::Helper::seekWidgetByName(table()->getRoot(), name);
        return w && w->isVisibleOnScreen();
    }
    void tapPoint(int x, int y) {
        // The table itself turns board coordinates into a screen position, so the tests do not
        // depend on the layout.
        const engine::Vec2 p = table()->pointOnScreen(x, y);
        tap(p.x, p.y);
    }
    // A point holding a stone of this seat.
    std::pair<int, int> pointOf(int seat) const {
        // Scans column by column from (0,0). Without a stone of this seat the answer is (-1,-1),
        // so a caller makes sure there is one first.
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 15; ++y)
                if (table()->stoneAt(x, y) == seat + 1) return {x, y};
        return {-1, -1};
    }
    // A free point near the middle, in a fixed order.
    std::pair<int, int> freePoint() const {
        // Searches growing squares around (7,7). On an empty board the first answer is (7,7); once
        // that is taken, r = 1 covers 6 to 8 and gives (6,6), then (6,7). At r = 7 the square is 0
        // to 14, the whole board, so (-1,-1) means that no point is free.
        for (int r = 0; r < 8; ++r)
            for (int x = 7 - r; x <= 7 + r; ++x)
                for (int y = 7 - r; y <= 7 + r; ++y)
                    if (table()->stoneAt(x, y) == 0) return {x, y};
        return {-1, -1};
    }
};

TEST_F(OnlinePlay, ALonePlayerGetsAHousePlayerAndSeesItsAnswersToEachStone) {
    // A short wait for a partner keeps the test quick; with nobody else on this server, the house
    // player takes the other seat.
    looptest::ServerProcess server({"--house-wait-seconds", "0.3"});
    enterTable(server);
    FivaraOnlinePlayLayer* t = table();
    EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kIdle);
    EXPECT_TRUE(shown("btn_start"));
    snapshot("online-table-idle");

    tapNamed("btn_start");
    EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kWaiting);
    EXPECT_NE(find("FivaraLoadLayer"), nullptr);
    EXPECT_FALSE(shown("btn_start"));
    snapshot("online-table-waiting");

    // Seated with the house player; the waiting overlay goes with the seating.
    ASSERT_TRUE(untilOnline([&] { return t->getState() >= FivaraOnlinePlayLayer::kMyTurn; }))
        << server.logText();
    EXPECT_EQ(find("FivaraLoadLayer"), nullptr);
    EXPECT_FALSE(textIn("dl_opponent", "text_name").empty());
    EXPECT_FALSE(textIn("dl_oneself", "text_name").empty());
    // Read after the seating, since the seat decides the colour and who moves first.
    const int me = t->getMySeat();
    const int house = 1 - me;

    // Moves 0 and 1 are aimed and confirmed, move 1 tries an occupied point before that, and move
    // 2 is placed by the touch alone.
    for (int move = 0; move < 3; ++move) {
        ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }))
            << server.logText();
        // Seat 0 moves first. If the player has seat 0, both sides have equally many stones when
        // the turn comes; at seat 1 the house player is one ahead, for example 2 to 1 before the
        // player's second stone.
        EXPECT_EQ(stonesOf(house), stonesOf(me) + me) << "the house player answered";
        EXPECT_EQ(t->getClockSide(), FivaraOnlinePlayLayer::kOwnClock);
        EXPECT_GT(t->getRemainingSeconds(), 0);
        const auto [x, y] = freePoint();
        // Counted before the tap, so that the wait at the end of the round sees the answer to this
        // stone and not an earlier one.
        const int houseBefore = stonesOf(house);
        // The mode is changed while the table is open and must apply to the very next touch. The
        // fixture's TearDown puts it back to 0.
        if (move == 2) {
            // Placing at once: the touch is the move.
            engine::UserDefault::getInstance()->setIntegerForKey(
                FivaraOnlinePlayLayer::kPlacementModeKey, 1);
            tapPoint(x, y);
        } else {
            // pointOf() needs a house stone to find, hence the count check. The refused
            // confirmation must leave the turn with the player, because the same round goes on to
            // place its real stone.
            if (move == 1 && houseBefore > 0) {
                // An occupied point: aimed at and confirmed, nothing is placed or sent.
                const auto [ox, oy] = pointOf(house);
                tapPoint(ox, oy);
                ASSERT_TRUE(shown("btn_gou"));
                tapNamed("btn_gou");
                EXPECT_EQ(t->stoneAt(ox, oy), house + 1);
                EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kMyTurn);
                EXPECT_FALSE(shown("btn_gou"));
            }
            // Aim and confirm.
            tapPoint(x, y);
            EXPECT_EQ(t->getAim(), (FivaraOnline::BoardPoint{x, y}));
            ASSERT_TRUE(shown("btn_gou"));
            EXPECT_EQ(t->stoneAt(x, y), 0) << "nothing placed before the confirmation";
            tapNamed("btn_gou");
            EXPECT_FALSE(shown("btn_gou"));
        }
        // Checked right after the tap with no untilOnline(): the own stone is drawn and the turn
        // given up without waiting for the house player.
        EXPECT_EQ(t->stoneAt(x, y), me + 1);
        EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kOtherTurn);
        ASSERT_TRUE(untilOnline([&] { return stonesOf(house) > houseBefore; })) << server.logText();
    }
    // The house player's stone and the call to move are separate messages, so seeing the stone
    // does not yet mean that the turn is back.
    ASSERT_TRUE(untilOnline([&] { return t->getState() == FivaraOnlinePlayLayer::kMyTurn; }));
    EXPECT_EQ(stonesOf(me), 3);
    snapshot("online-table-playing");
}

TEST_F(OnlinePlay, AGamePlayedToTheEndShowsTheResultAndTheTableLeadsBackToTheLobby) {
    looptest::ServerProcess server({"--house-wait-seconds", "0.3"});
    enterTable(server);
    FivaraOnlinePlayLayer* t = table();
    // Placing at once makes each move of the loop a single tap with nothing to confirm.
    engine::UserDefault::getInstance()->setIntegerForKey(FivaraOnlinePlayLayer::kPlacementModeKey,
                                                         1);
    tapNamed("btn_start");
    // Stones in a line from the middle until someone has five.
    for (int move = 0; move < 60 && t->getState() != FivaraOnlinePlayLayer::kOver; ++move) {
        // The house player may win with its answer, so the wait also ends on kOver; waiting for
        // the turn alone would then run out.
        ASSERT_TRUE(untilOnline([&] {
            return t->getState() == FivaraOnlinePlayLayer::kMyTurn ||
                   t->getState() == FivaraOnlinePlayLayer::kOver;
        })) << server.logText();
        if (t->getState() == FivaraOnlinePlayLayer::kOver) break;
        const auto [x, y] = freePoint();
        tapPoint(x, y);
        // Fatal, because a stone that was not placed would leave the turn where it is and make the
        // next rounds meaningless.
        ASSERT_EQ(t->stoneAt(x, y), t->getMySeat() + 1);
    }
    // The loop can also end at its limit of 60 moves, which fails here. At most about 120 of the
    // 225 points are taken by then, so freePoint() does not run out.
    ASSERT_EQ(t->getState(), FivaraOnlinePlayLayer::kOver);
    // The state turns to kOver before the result appears, as the five is ringed first.
    ASSERT_TRUE(untilOnline([&] { return find(FivaraOnline::FivaraOnlineGameOverLayer::kName); }));
    snapshot("online-result");
    auto* result = dynamic_cast<FivaraOnline::FivaraOnlineGameOverLayer*>(
        find(FivaraOnline::FivaraOnlineGameOverLayer::kName));
    ASSERT_NE(result, nullptr);
    auto* line =
        engine::ui::Helper::seekWidgetByName<engine::ui::Text>(result->getRoot(), "text_result");
    ASSERT_NE(line, nullptr);
    // rfind with position 0 tests for a prefix; the round number after it is left open.
    EXPECT_EQ(line->getString().rfind("新手场，第", 0), 0u) << line->getString();
    // The ending is the same whoever made the five, so the test does not depend on the winner.
    EXPECT_NE(line->getString().find("五子连珠"), std::string::npos) << line->getString();

    tapNamed("btn_close");
    EXPECT_EQ(find(FivaraOnline::FivaraOnlineGameOverLayer::kName), nullptr);
    EXPECT_EQ(t->getState(), FivaraOnlinePlayLayer::kIdle);
    // Closing the result clears both colours from the board and offers the start button again.
    EXPECT_EQ(stonesOf(0) + stonesOf(1), 0);
    EXPECT_TRUE(shown("btn_start"));

    // The return button is reached through the menu, so the menu is opened first.
    tapNamed("btn_menu");
    tapNamed("btn_return");
    EXPECT_TRUE(untilOnline([&] { return sceneName() == FivaraRoomScene::kName; }))
        << server.logText();
}

}  // namespace
#endif
