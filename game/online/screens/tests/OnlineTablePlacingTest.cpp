// Placing stones on the online table in the user's turn, and the board
// rebuilt from the server's table state after a return to the table.
#include "OnlineTableFixture.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"

using namespace screentest;
using FivaraOnline::BoardPoint;
using FivaraOnline::FivaraOnlinePlayLayer;

namespace {

class OnlineTablePlacing : public OnlineTableTest {
  protected:
    void SetUp() override {
        OnlineTableTest::SetUp();
        openTable(0);
        table->dealGameStart();
    }
    void tapPoint(int x, int y) {
        const engine::Vec2 p = table->pointOnScreen(x, y);
        tap(p.x, p.y);
    }
    bool confirmShown() const {
        engine::Node* gou = engine::ui::Helper::seekWidgetByName(table->getRoot(), "btn_gou");
        return gou && gou->isVisibleOnScreen();
    }
};

TEST_F(OnlineTablePlacing, AnAimConfirmedAfterTheTurnHasPassedPlacesNothing) {
    turn(0, 30);
    tapPoint(7, 7);
    ASSERT_EQ(table->getAim(), (BoardPoint{7, 7}));
    ASSERT_TRUE(confirmShown());
    turn(1, 30);  // the turn went to the opponent meanwhile
    EXPECT_FALSE(confirmShown());
    table->confirmAim();
    EXPECT_EQ(table->stoneAt(7, 7), 0);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kOtherTurn);
}

TEST_F(OnlineTablePlacing, TouchesOutsideTheUsersTurnOrOffTheGridDoNothing) {
    tapPoint(7, 7);  // not seated in a running game yet
    EXPECT_EQ(table->getAim(), BoardPoint{});
    turn(0, 30);
    // Points are 47.5 apart and each takes 23.75 on either side, so inside
    // the grid every touch has its point; beyond the outer lines none.
    const engine::Vec2 edge = table->pointOnScreen(0, 7);
    tap(edge.x - 25, edge.y);
    EXPECT_FALSE(confirmShown());
    EXPECT_EQ(table->getAim(), BoardPoint{});
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
}

TEST_F(OnlineTablePlacing, TheTableStateRebuildsTheBoardTheMarkAndTheRunningClock) {
    FivaraOnline::CallReComeGameInfo info;
    info.board[7][7] = 1;
    info.board[8][7] = 2;
    info.board[7][8] = 1;
    info.lastX = 7;
    info.lastY = 8;
    info.seatToMove = 1;
    info.secondsLeft = 17;
    table->dealReComeGetGameInfo(&info);
    frame();
    EXPECT_EQ(table->stoneAt(7, 7), 1);
    EXPECT_EQ(table->stoneAt(8, 7), 2);
    EXPECT_EQ(table->stoneAt(7, 8), 1);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kOtherTurn);
    EXPECT_EQ(table->getClockSide(), FivaraOnlinePlayLayer::kOpponentClock);
    EXPECT_EQ(table->getRemainingSeconds(), 17);

    // A second table state replaces the first: nothing of it is left over.
    FivaraOnline::CallReComeGameInfo again;
    again.board[3][3] = 2;
    again.seatToMove = 0;
    again.secondsLeft = 30;
    table->dealReComeGetGameInfo(&again);
    frame();
    EXPECT_EQ(table->stoneAt(7, 7), 0);
    EXPECT_EQ(table->stoneAt(3, 3), 2);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
    tapPoint(3, 3);
    tapNamed("btn_gou");
    EXPECT_EQ(table->stoneAt(3, 3), 2) << "an occupied point takes no stone";
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
}

}  // namespace
