// handcut BOARD X Y: whether Black may not play the empty cell (X, Y) under
// the forbidden-move rule.
#include <ostream>

#include "CliBoardArgs.h"
#include "ForbiddenCell.h"
#include "board/PlayUIBase.h"

namespace {

int runHandCut(const CliArgs& args, CliStreams& io) {
    CliBoardCell cell;
    if (!loadBoardAndCell(args, "handcut", io, cell)) return 2;
    const auto& board = PlayUIBase::m_iPositionPiece;
    if (board[cell.x][cell.y] != kEmptyCell)
        return cliError(io, "handcut", "cell X Y is not empty");
    io.out << (isForbiddenForBlack(board, cell.x, cell.y) ? "forbidden" : "allowed") << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(handcut, "handcut BOARD X Y", runHandCut);
