#pragma once
// One think of the pattern engine as the dispatcher runs it, with the step
// that decided it, for the engine tests.

#include "AiTestSupport.h"
#include "ai/AIGlobals.h"
#include "ai/AIHighLevel.h"
#include "ai/Random.h"

// The table built once; chance fixed at 0 so that answers repeat.
class PatternEngineTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { initdat(); }
    void SetUp() override { setRandomFixed(true); }
    void TearDown() override { setRandomFixed(false); }
};

struct PatternAnswerAt {
    int x;
    int y;
    PatternStage stage;
};

inline int stonesOn(BoardView board) {
    int n = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) n += board[x][y] != kEmptyCell;
    }
    return n;
}

inline PatternAnswerAt patternThink(int level, BoardView board) {
    Number = stonesOn(board);
    AIPoint point{-1.0f, -1.0f};
    EXPECT_TRUE(AIHighLevel(point, PatternLevelParam(level), board));
    return {static_cast<int>(point.x), static_cast<int>(point.y), PatternLastStage()};
}
