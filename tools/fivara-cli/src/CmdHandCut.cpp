// handcut BOARD X Y: whether Black may not play the empty cell (X, Y) under
// the forbidden-move rule.
#include <ostream>

#include "CliBoardArgs.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

int runHandCut(const CliArgs& args, CliStreams& io) {
    CliBoardCell cell;
    if (!loadBoardAndCell(args, "handcut", io, cell)) return 2;
    auto& board = PlayUIBase::m_iPositionPiece;
    if (board[cell.x][cell.y] != kEmptyCell)
        return cliError(io, "handcut", "cell X Y is not empty");
    g_bHandCut = true;
    PlayUIBase rules;
    rules.setPlayer(1);
    // As the match controller does: the candidate stone is on the board only
    // while the test runs.
    board[cell.x][cell.y] = kBlackCell;
    const bool forbidden = rules.handCut(cell.x, cell.y);
    board[cell.x][cell.y] = kEmptyCell;
    io.out << (forbidden ? "forbidden" : "allowed") << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(handcut, "handcut BOARD X Y", runHandCut);
