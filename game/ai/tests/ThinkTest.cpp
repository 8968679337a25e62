/*
 * Checks runThink, which counts the stones into the global Number, runs the chosen level and
 * reports a cell or a stop. The cases cover a normal answer, the fallback when the answer is a
 * taken cell, and full boards, and the last test checks which levels are available.
 */
#include <gtest/gtest.h>

#include "AiTestSupport.h"
#include "ai/AIGlobals.h"
#include "ai/AIHigh.h"
#include "ai/Think.h"

namespace {

TEST(Think, CountsStonesAndRunsTheLevel) {
    TestBoard b;
    b.cells[7][7] = kBlackCell;
    b.cells[8][8] = kWhiteCell;
    const ThinkResult r = runThink(1, 7, 7, kBlackCell, b.cells);
    EXPECT_EQ(Number, 2);
    EXPECT_TRUE(r.bContinue);
    EXPECT_EQ(r.column, 6);
    EXPECT_EQ(r.row, 7);
}

TEST(Think, TakenAnswerFallsBackOnTheTwoPlySearch) {
    // Without an engine the point stays at (0, 0), which is taken here.
    TestBoard b = randomBoard(5, 0.3);
    // Level 0 has no engine, so occupying (0, 0) is what forces the fallback.
    b.cells[0][0] = kBlackCell;
    TestBoard copy = b;
    AIPoint expected;
    // The expected cell is searched on a copy, so that the board given to runThink is untouched
    // beforehand; the two are compared at the end.
    ASSERT_TRUE(AIHigh(expected, kAIHighDepth, copy.cells));
    const ThinkResult r = runThink(0, 7, 7, kBlackCell, b.cells);
    EXPECT_TRUE(r.bContinue);
    EXPECT_EQ(r.column, static_cast<int>(expected.x));
    EXPECT_EQ(r.row, static_cast<int>(expected.y));
    EXPECT_EQ(b.text(), copy.text());
}

TEST(Think, FullBoardStopsTheSide) {
    TestBoard b = randomBoard(9, 1.0);
    for (int level = 1; level <= 3; ++level) {
        const ThinkResult r = runThink(level, 7, 7, kBlackCell, b.cells);
        // A stopped side is reported with -1 in both coordinates, so bContinue has to be checked
        // before the cell is used.
        EXPECT_FALSE(r.bContinue) << level;
        EXPECT_EQ(r.column, -1);
        EXPECT_EQ(r.row, -1);
    }
}

TEST(Think, LevelsOneToThreeAreBuiltIn) {
    for (int level = 1; level <= 3; ++level) EXPECT_TRUE(isLevelAvailable(level));
    EXPECT_FALSE(isLevelAvailable(0));
    EXPECT_FALSE(isLevelAvailable(8));
}

}  // namespace
