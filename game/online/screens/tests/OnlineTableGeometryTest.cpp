// Where the online table draws its points, which point a touch hits, and
// what the turn clocks read.
#include <gtest/gtest.h>

#include "online/OnlineTableGeometry.h"

using namespace FivaraOnline;

namespace {

// Checks the arithmetic behind the online table with plain numbers and no running game: board
// point to position and back, then the clock text, the ring's percentage and the round count. The
// position tests share this centre, which is where point (7, 7) must land.
const engine::Vec2 kCentre{360, 620};

TEST(OnlineTableGeometry, PointsAre47AndAHalfApartAroundTheCentrePoint) {
    EXPECT_FLOAT_EQ(pointPosition(kCentre, 7, 7).x, 360);
    EXPECT_FLOAT_EQ(pointPosition(kCentre, 7, 7).y, 620);
    EXPECT_FLOAT_EQ(pointPosition(kCentre, 0, 0).x, 360 - 7 * 47.5f);
    EXPECT_FLOAT_EQ(pointPosition(kCentre, 14, 0).y, 620 - 7 * 47.5f);
    EXPECT_FLOAT_EQ(pointPosition(kCentre, 14, 14).x, 360 + 7 * 47.5f);
}

TEST(OnlineTableGeometry, ATouchHitsThePointWithinHalfASpacingAndNothingOffTheGrid) {
    for (int x : {0, 6, 14}) {
        for (int y : {0, 9, 14}) {
            const engine::Vec2 p = pointPosition(kCentre, x, y);
            // Off by 20 on both axes the touch is about 28 from the point, yet it hits: the half
            // spacing of 23.75 applies to each axis separately, not as a radius.
            EXPECT_EQ(pointAt(kCentre, {p.x + 20, p.y - 20}), (BoardPoint{x, y})) << x << "," << y;
        }
    }
    const engine::Vec2 corner = pointPosition(kCentre, 0, 0);
    EXPECT_FALSE(pointAt(kCentre, {corner.x - 30, corner.y}));
    const engine::Vec2 last = pointPosition(kCentre, 14, 14);
    // 24 is just past the 23.75 limit, so this pins the edge of the grid closely.
    EXPECT_FALSE(pointAt(kCentre, {last.x, last.y + 24}));
    EXPECT_FALSE(pointAt(kCentre, {-500, 3000}));
}

TEST(OnlineTableGeometry, TheClockReadsMinutesAndSecondsForAnyTurnLength) {
    const struct {
        int remaining;
        const char* text;
    } cases[] = {{30, "00:30"}, {59, "00:59"}, {60, "01:00"}, {75, "01:15"},
                 {9, "00:09"},  {0, "00:00"},  {-3, "00:00"}, {125, "02:05"}};
    for (const auto& c : cases) EXPECT_EQ(clockText(c.remaining), c.text) << c.remaining;
}

TEST(OnlineTableGeometry, TheRingIsTheShareOfTheTurnLeft) {
    EXPECT_FLOAT_EQ(ringPercent(30, 30), 100);
    EXPECT_FLOAT_EQ(ringPercent(15, 60), 25);
    EXPECT_FLOAT_EQ(ringPercent(45, 90), 50);
    EXPECT_FLOAT_EQ(ringPercent(0, 30), 0);
    EXPECT_FLOAT_EQ(ringPercent(40, 30), 100);
    // A turn of no length gives an empty ring, not a division by zero.
    EXPECT_FLOAT_EQ(ringPercent(5, 0), 0);
}

TEST(OnlineTableGeometry, RoundsAreTheStonesHalvedRoundingUp) {
    std::array<std::array<int, kBoardLines>, kBoardLines> board{};
    EXPECT_EQ(roundsOf(board), 0);
    board[7][7] = 1;
    EXPECT_EQ(roundsOf(board), 1);
    board[7][8] = 2;
    EXPECT_EQ(roundsOf(board), 1);
    // Seven more stones in a column still empty make nine with the two above, and nine halved
    // rounds up to 5.
    for (int i = 0; i < 7; ++i) board[i][0] = 1 + i % 2;
    EXPECT_EQ(roundsOf(board), 5);
}

}  // namespace
