// score BOARD: the leaf score of the whole board, from White's side.
#include <cstdio>
#include <ostream>

#include "CliCommand.h"
#include "ai/ScoreEvaluate.h"
#include "board/BoardString.h"

namespace {

int runScore(const CliArgs& args, CliStreams& io) {
    if (args.size() != 1) return cliError(io, "score", "usage: score BOARD");
    unsigned char board[kBoardSize][kBoardSize];
    if (!parseBoardString(args[0], board))
        return cliError(io, "score", "BOARD must be 225 digits 0, 1, 2");
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", ScoreEvaluate(board, false));
    io.out << text << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(score, "score BOARD", runScore);
