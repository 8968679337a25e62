/*
 * Picks moves from the present board alone, without trying replies. AIFoolish plays at an end of
 * the longest run through the last move, while AIMiddle rates each empty cell for both colours and
 * takes the highest rating. Both return false when the board has no empty cell; AIFoolish then
 * leaves `point` alone, but AIMiddle still sets it to (0, 0).
 */
#include "ai/SimpleLevels.h"

#include "ai/ScoreEvaluate.h"
#include "board/LineMeasure.h"

// Indexed as [open][count - 1]. A count of 3 with open 2 rates 400 for White but 2000 for Black,
// so there the cell on Black's run is chosen.
const int kWhiteMiddleWeight[3][4] = {
    {0, 0, 0, 10000},
    {1, 9, 100, 10000},
    {20, 80, 400, 10000},
};
const int kBlackMiddleWeight[3][4] = {
    {0, 0, 0, 50000},
    {2, 10, 110, 50000},
    {21, 81, 2000, 50000},
};

namespace {

bool firstEmptyCell(AIPoint& point, BoardView board) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] == kEmptyCell) {
                point.x = static_cast<float>(x);
                point.y = static_cast<float>(y);
                return true;
            }
        }
    }
    return false;
}

bool answerIfEmpty(AIPoint& point, int x, int y, BoardView board) {
    // The bounds test has to come first: a run that touches the edge yields a cell off the board.
    if (!PtInBroad(x, y) || board[x][y] != kEmptyCell) return false;
    point.x = static_cast<float>(x);
    point.y = static_cast<float>(y);
    return true;
}

}  // namespace

bool AIFoolish(AIPoint& point, AIPoint last, int colour, BoardView board) {
    const int x = static_cast<int>(last.x);
    const int y = static_cast<int>(last.y);
    RunList run;
    int count[kDirections];
    int end[kDirections];
    GetSameColor(x, y, run, colour, count, board, end, false, nullptr);
    int d = 0;
    // The strict comparison keeps the lowest direction among equally long runs.
    for (int i = 1; i < kDirections; ++i) {
        if (count[i] > count[d]) d = i;
    }
    const int n = count[d];
    // `end` is the offset of the run's last stone from (x, y). With n = 3 and e = 1 the run covers
    // offsets -1 to 1, so the cells tried are -2 and then 2.
    const int e = end[d];
    if (n <= 0) return firstEmptyCell(point, board);
    // The cell just before the run, then the one just after it.
    if (answerIfEmpty(point, x + (e - n) * kDirDx[d], y + (e - n) * kDirDy[d], board)) return true;
    if (answerIfEmpty(point, x + (e + 1) * kDirDx[d], y + (e + 1) * kDirDy[d], board)) return true;
    return firstEmptyCell(point, board);
}

namespace {

// Rates every empty cell for one colour; returns whether any was rated.
bool rateEmptyCells(int colour, const int weights[3][4], BoardView board,
                    int values[kBoardSize][kBoardSize]) {
    bool rated = false;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) continue;
            rated = true;
            RunList run;
            int count[kDirections];
            int open[kDirections];
            GetSameColor(x, y, run, colour, count, board, nullptr, true, open);
            int value = 0;
            for (int d = 0; d < kDirections; ++d) {
                // Counts outside 1 to 4 have no column and add nothing. Directions add up: two
                // White counts of 2 with open 2 give 160, more than the 100 of one count of 3 with
                // open 1.
                if (count[d] >= 1 && count[d] <= 4) value += weights[open[d]][count[d] - 1];
            }
            values[x][y] = value;
        }
    }
    return rated;
}

}  // namespace

bool AIMiddle(AIPoint& point, BoardView board) {
    // Zeroed because rateEmptyCells writes only empty cells, which leaves occupied ones at 0.
    int white[kBoardSize][kBoardSize] = {};
    int black[kBoardSize][kBoardSize] = {};
    // Both calls visit the same empty cells, so one result serves for both.
    const bool rated = rateEmptyCells(kWhiteCell, kWhiteMiddleWeight, board, white);
    rateEmptyCells(kBlackCell, kBlackMiddleWeight, board, black);
    GetMaxValuePosEx(point, white, black);
    return rated;
}
