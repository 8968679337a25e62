#include <gtest/gtest.h>

#include "AiTestSupport.h"
#include "LineScore.h"
#include "ai/ScoreEvaluate.h"

namespace {

const char* kLoneStones = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . O . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . X . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    O O O . . . . . . . . . . . .)";

TEST(Score, LoneStonesAndEdgeRun) {
    const TestBoard b = drawn(kLoneStones);
    EXPECT_EQ(GetScore(3, 3, b.cells, false), 20);
    EXPECT_EQ(GetScore(10, 7, b.cells, false), -100);
    // The three at the bottom edge: one open end horizontally (500); each
    // stone alone vertically (closed below: 1) and on the diagonals (one
    // open: 1 each, except where the board edge closes both).
    EXPECT_EQ(GetScore(0, 14, b.cells, false), 500 + 1 + 0 + 1);
    EXPECT_EQ(GetScore(1, 14, b.cells, false), 500 + 1 + 1 + 1);
    // Every stone of a run counts the run.
    EXPECT_EQ(ScoreEvaluate(b.cells, false), 20 - 100 + (500 + 2) + (500 + 3) + (500 + 3));
}

TEST(Score, FiveEndsTheStonesOtherDirections) {
    const TestBoard b = drawn(R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . O . . . . . . .
        . . . . . O O O O O O . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)");
    // (7, 7) sees six in its window: five's score, and its vertical two is
    // never looked at.
    EXPECT_EQ(GetScore(7, 7, b.cells, false), 10000000);
    // (7, 6) alone across, a two down and a two on each diagonal.
    EXPECT_EQ(GetScore(7, 6, b.cells, false), 5 + 100 + 100 + 100);
    EXPECT_EQ(static_cast<double>(linescore::boardScore(b.cells)), ScoreEvaluate(b.cells, false));
}

TEST(Score, LineScoresAddUpToTheBoardScore) {
    // Sparse to crowded boards, with fives and overlines among them.
    for (unsigned seed = 1; seed <= 300; ++seed) {
        const TestBoard b = randomBoard(seed, 0.1 + (seed % 9) * 0.1);
        ASSERT_EQ(static_cast<double>(linescore::boardScore(b.cells)),
                  ScoreEvaluate(b.cells, false))
            << b.text();
    }
}

TEST(MaxValuePos, TiesKeepTheEarlierCellAndZerosGiveTheCorner) {
    int values[kBoardSize][kBoardSize] = {};
    AIPoint p{5, 5};
    GetMaxValuePos(p, values);
    EXPECT_EQ(p, (AIPoint{0, 0}));
    values[3][9] = 7;
    values[9][3] = 7;
    GetMaxValuePos(p, values);
    EXPECT_EQ(p, (AIPoint{3, 9}));

    int other[kBoardSize][kBoardSize] = {};
    other[1][1] = 7;
    GetMaxValuePosEx(p, values, other);
    EXPECT_EQ(p, (AIPoint{3, 9})) << "the first table wins a tie";
    other[1][1] = 8;
    GetMaxValuePosEx(p, values, other);
    EXPECT_EQ(p, (AIPoint{1, 1}));
}

}  // namespace
