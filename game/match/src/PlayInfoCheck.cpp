/*
 * Decides whether a decoded snapshot can be played on. Clock and side values are checked for every
 * snapshot, the board only for a match still running. The first check that fails puts its reason
 * in why and ends the work.
 */
#include "match/PlayInfoCheck.h"

#include <cmath>

#include "board/LineMeasure.h"

namespace {

// The colour code of a five or longer line on the board, or 0.
int fiveOnBoard(BoardView board) {
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            const int colour = board[x][y];
            if (colour == kEmptyCell) continue;
            RunList run;
            int count[kDirections];
            GetSameColor(x, y, run, colour, count, board, nullptr, false, nullptr);
            // One count per direction; more than 4 means five or longer.
            for (int c : count) {
                if (c > 4) return colour;
            }
        }
    }
    return 0;
}

}  // namespace

bool checkPlayInfo(const _st_play_info& info, std::string& why) {
    // isfinite is needed because NaN compares false with both limits and would pass them.
    if (!std::isfinite(info.time) || info.time < 0 || info.time > kMaxSavedSeconds) {
        why = "clock of " + std::to_string(info.time) + " s";
        return false;
    }
    for (const auto& [name, side] : {std::pair{"White", info.white}, {"Black", info.black}}) {
        if (side.curStep < 0 || side.curStep > kMaxSavedSteps) {
            why = std::string(name) + " step count " + std::to_string(side.curStep);
            return false;
        }
        // Any other kind would be a side that neither thinks nor takes touches.
        if (side.roleKind != 0 && side.roleKind != 1) {
            why = std::string(name) + " role kind " + std::to_string(side.roleKind);
            return false;
        }
    }
    // A finished match may well hold a five or a full board, so the checks below would refuse it
    // wrongly.
    if (info.gameOver) return true;
    unsigned char board[kBoardSize][kBoardSize];
    int stones = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            // Cells are stored x by x: cell (2, 3) is at 2 * kBoardSize + 3.
            board[x][y] = info.cells[x * kBoardSize + y];
            stones += board[x][y] != kEmptyCell;
        }
    }
    // Tested before the full board, so a full board with a five is reported as a five.
    if (const int colour = fiveOnBoard(board)) {
        why = std::string(colour == kBlackCell ? "Black" : "White") +
              " has five but the match goes on";
        return false;
    }
    if (stones == kBoardCells) {
        why = "full board but the match goes on";
        return false;
    }
    return true;
}
