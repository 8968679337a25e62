/*
 * Checks AlphaBetaMax, AlphaBetaMin and AIHigh against the plain reference search, which rescores
 * the whole board at each leaf. Most tests go through expectSameAsPlain, which runs both searches
 * on one board and compares point and value. The others pin edge cases: a full board, a single
 * empty cell, a set cancel flag and competing fours. Both searches place stones on the board they
 * are given and must take them off again, so the board's text is compared as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "AiTestSupport.h"
#include "PlainSearch.h"
#include "PositionSuite.h"
#include "ai/AIGlobals.h"
#include "ai/AIHigh.h"

namespace {

// The cancel flag is a global shared by the tests of this binary. It is cleared on both sides of a
// test, because a flag left set would make later searches return 0 without writing a point.
class Search : public testing::Test {
  protected:
    void SetUp() override { g_bExitThread = false; }
    void TearDown() override { g_bExitThread = false; }
};

// The game's search and the plain one, on the same board: same point, same
// value, and the board as it was.
void expectSameAsPlain(TestBoard b, double alpha = kAIHighAlpha, double beta = kAIHighBeta,
                       int depth = kAIHighDepth) {
    // The board is checked before the plain search runs, since that search reuses it. A failed
    // ASSERT here leaves only this helper; the calling test carries on with its next board.
    const std::string before = b.text();
    AIPoint fast{9, 9};
    AIPoint plain{9, 9};
    const double fastValue = AlphaBetaMax(alpha, beta, depth, b.cells, fast);
    ASSERT_EQ(b.text(), before);
    const double plainValue = plainAlphaBetaMax(alpha, beta, depth, b.cells, plain);
    ASSERT_EQ(fast, plain) << before;
    ASSERT_EQ(fastValue, plainValue) << before;
}

TEST_F(Search, FullBoardFindsNothing) {
    TestBoard b;
    for (int x = 0; x < kBoardSize; ++x) {
        // No cell stays empty, and that is what counts. Lines need not be mixed: one step along
        // (1, 1) adds 3 to the sum, so those diagonals are of one colour.
        for (int y = 0; y < kBoardSize; ++y)
            b.cells[x][y] = (x + 2 * y) % 3 ? kWhiteCell : kBlackCell;
    }
    AIPoint point;
    EXPECT_FALSE(AIHigh(point, kAIHighDepth, b.cells));
    EXPECT_EQ(point, (AIPoint{-1, -1}));
}

TEST_F(Search, LastEmptyCellIsTheAnswer) {
    TestBoard b = randomBoard(7, 1.0);
    // Once White fills (4, 11), Black's level has no cell to try and hands back beta unchanged.
    // The plain search treats that as a cutoff, which still records (4, 11).
    b.cells[4][11] = kEmptyCell;
    AIPoint point;
    EXPECT_TRUE(AIHigh(point, kAIHighDepth, b.cells));
    EXPECT_EQ(point, (AIPoint{4, 11}));
    expectSameAsPlain(b);
}

TEST_F(Search, CancelFlagReturnsAtOnceAndLeavesTheBoard) {
    TestBoard b = randomBoard(11, 0.2);
    const std::string before = b.text();
    g_bExitThread = true;
    AIPoint point{3, 4};
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(AlphaBetaMax(kAIHighAlpha, kAIHighBeta, kAIHighDepth, b.cells, point), 0);
    EXPECT_EQ(AlphaBetaMin(kAIHighAlpha, kAIHighBeta, 3, b.cells, point), 0);
    AIHigh(point, kAIHighDepth, b.cells);
    // One limit covers all three calls together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(point, (AIPoint{3, 4})) << "a cancelled search writes no point";
    EXPECT_EQ(b.text(), before);
}

TEST_F(Search, WinsAndBlocksFives) {
    // White completes its own five rather than blocking Black's.
    const TestBoard b = drawn(R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . O O O O . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X X X X . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)");
    TestBoard copy = b;
    AIPoint point;
    EXPECT_TRUE(AIHigh(point, kAIHighDepth, copy.cells));
    // (2, 4) and (7, 4) both make five. The plain search scans x in the outer loop and replaces
    // its point only for a strictly higher value, so the smaller x wins a tie.
    EXPECT_EQ(point, (AIPoint{2, 4}));
    expectSameAsPlain(b);
}

// Boards the suite has few of: fives and overlines already on the board,
// crowded boards, nearly full ones, and narrow windows.
TEST_F(Search, MatchesThePlainSearchOnUnusualBoards) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The density argument runs from 0.58 for seed 1 to 0.91 for seed 12.
        expectSameAsPlain(randomBoard(seed, 0.55 + 0.03 * seed));
    }
    for (unsigned seed = 20; seed <= 60; ++seed) {
        TestBoard b = randomBoard(seed, 0.93);
        expectSameAsPlain(b);
        expectSameAsPlain(b, -20000, 30000);
        // With a window of 0 to 5000 the plain search returns values clamped to that range, so
        // this also compares what happens when no move beats alpha.
        expectSameAsPlain(b, 0, 5000);
    }
}

TEST_F(Search, OtherDepthsMatchThePlainSearch) {
    for (unsigned seed = 70; seed <= 75; ++seed) {
        // At density 0.96 about nine cells are empty, so three plies cost roughly 9 * 8 * 7 = 504
        // leaves even without cutoffs.
        const TestBoard b = randomBoard(seed, 0.96);
        expectSameAsPlain(b, kAIHighAlpha, kAIHighBeta, 1);
        expectSameAsPlain(b, kAIHighAlpha, kAIHighBeta, 3);
        TestBoard copy = b;
        AIPoint fast, plain;
        // Both calls share one copy, so each has to restore it for the other to search the same
        // position.
        EXPECT_EQ(AlphaBetaMin(kAIHighAlpha, kAIHighBeta, 2, copy.cells, fast),
                  plainAlphaBetaMin(kAIHighAlpha, kAIHighBeta, 2, copy.cells, plain));
        EXPECT_EQ(copy.text(), b.text());
    }
}

// Every position of the benchmark suite, a slice per test so that they run
// side by side.
class SuiteSlice : public testing::TestWithParam<int> {};

// Slice 3 takes positions 3, 27, 51 and so on, so each position belongs to exactly one slice. A
// suite of 200 gives slices 0 to 7 nine positions and the others eight.
constexpr int kSlices = 24;

TEST_P(SuiteSlice, MatchesThePlainSearch) {
    const auto suite = loadDefaultPositionSuite();
    // Without this check a short or empty suite would let the slices pass with little or nothing
    // compared.
    ASSERT_GE(suite.size(), 200u);
    for (size_t i = GetParam(); i < suite.size(); i += kSlices) {
        TestBoard b;
        std::memcpy(b.cells, suite[i].board, sizeof(b.cells));
        expectSameAsPlain(b);
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, SuiteSlice, testing::Range(0, kSlices));

}  // namespace
