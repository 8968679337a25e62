#include "BrainMove.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "ForbiddenCell.h"
#include "ai/Think.h"

namespace {

// Thinks before the nearest allowed cell is taken instead. The engines choose
// a forbidden cell only now and then, and seldom twice in a row.
constexpr int kMaxThinks = 12;

bool isEmpty(BoardView board) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) return false;
        }
    }
    return true;
}

struct BlackView {
    unsigned char cells[kBoardSize][kBoardSize];
};

// The board in its real colours when the brain plays Black.
BlackView brainAsBlack(BoardView board) {
    BlackView view;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const unsigned char c = board[x][y];
            view.cells[x][y] = c == kEmptyCell ? c : static_cast<unsigned char>(3 - c);
        }
    }
    return view;
}

// The allowed empty cell nearest the last stone (the centre on a board
// without one), the first in scan order among equals.
BrainMoveResult nearestAllowedCell(const BlackView& view, const STC_REGRET& last, int& bestX,
                                   int& bestY) {
    bool anyEmpty = false;
    int bestDistance = kBoardSize;
    const int fromX = last.colour == kEmptyCell ? 7 : last.col;
    const int fromY = last.colour == kEmptyCell ? 7 : last.row;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (view.cells[x][y] != kEmptyCell) continue;
            anyEmpty = true;
            const int distance = std::max(std::abs(x - fromX), std::abs(y - fromY));
            if (distance >= bestDistance || isForbiddenForBlack(view.cells, x, y)) continue;
            bestDistance = distance;
            bestX = x;
            bestY = y;
        }
    }
    if (bestDistance < kBoardSize) return BrainMoveResult::Found;
    return anyEmpty ? BrainMoveResult::OnlyForbiddenCells : BrainMoveResult::NoEmptyCell;
}

}  // namespace

BrainMoveResult chooseBrainMove(const BrainMoveRequest& request, BoardPtr board, int& x, int& y) {
    if (isEmpty(board)) {
        x = 7;
        y = 7;
        return BrainMoveResult::Found;
    }
    const STC_REGRET& last = request.last;
    if (!request.brainIsForbiddenBlack) {
        const ThinkResult r = runThink(request.level, last.col, last.row, last.colour, board);
        x = r.column;
        y = r.row;
        return r.bContinue ? BrainMoveResult::Found : BrainMoveResult::NoEmptyCell;
    }
    // The engines cannot be told to leave a cell out, so a forbidden cell the
    // think chose is closed with an opponent's stone for the next think. The
    // test itself always reads the board as it stands.
    const BlackView view = brainAsBlack(board);
    std::array<std::pair<int, int>, kMaxThinks> closed{};
    int closedCount = 0;
    bool found = false;
    while (!found && closedCount < kMaxThinks) {
        const ThinkResult r = runThink(request.level, last.col, last.row, last.colour, board);
        if (!r.bContinue) break;
        if (!isForbiddenForBlack(view.cells, r.column, r.row)) {
            x = r.column;
            y = r.row;
            found = true;
        } else {
            board[r.column][r.row] = kBlackCell;
            closed[closedCount++] = {r.column, r.row};
        }
    }
    for (int i = 0; i < closedCount; ++i) board[closed[i].first][closed[i].second] = kEmptyCell;
    return found ? BrainMoveResult::Found : nearestAllowedCell(view, last, x, y);
}
