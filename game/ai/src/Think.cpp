#include "ai/Think.h"

#include "ai/PatternGuard.h"

#include "LevelDispatch.h"
#include "ai/AIGlobals.h"
#include "ai/AIHigh.h"
#include "board/LineMeasure.h"

namespace {

int stoneCount(BoardView board) {
    int stones = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) stones += board[x][y] != kEmptyCell;
    }
    return stones;
}

}  // namespace

ThinkResult runThink(int level, int column, int row, int colour, BoardPtr board) {
    // One think at a time from `Number` to the fallback: the engines share
    // process-wide state, `Number` among it.
    PatternThinkGuard guard;
    Number = stoneCount(board);
    AIPoint point;
    const LevelEngineCall call{level, AIPoint{static_cast<float>(column), static_cast<float>(row)},
                               colour};
    ThinkResult result;
    result.bContinue = runLevelEngine(call, point, board);
    result.column = static_cast<int>(point.x);
    result.row = static_cast<int>(point.y);
    if (!PtInBroad(result.column, result.row) || board[result.column][result.row] != kEmptyCell) {
        // Every level falls back on the two-ply search, whose point is used
        // as it comes.
        result.bContinue = AIHigh(point, kAIHighDepth, board);
        result.column = static_cast<int>(point.x);
        result.row = static_cast<int>(point.y);
    }
    return result;
}
