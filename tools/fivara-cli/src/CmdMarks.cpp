// marks BOARD: the pattern maps of the strong levels before they are mixed,
// White's (mark1) and Black's (mark2), each as one line of 225 numbers in
// flat order (x * 15 + y).
#include <cstdio>
#include <ostream>

#include "CliCommand.h"
#include "ai/AIHighLevel.h"
#include "board/BoardString.h"

namespace {

void printMap(std::ostream& out, const char* name, const float map[kBoardSize][kBoardSize]) {
    out << name << '\n';
    char number[32];
    for (int flat = 0; flat < kBoardCells; ++flat) {
        std::snprintf(number, sizeof number, "%g",
                      double{map[flat / kBoardSize][flat % kBoardSize]});
        out << (flat == 0 ? "" : " ") << number;
    }
    out << '\n';
}

int runMarks(const CliArgs& args, CliStreams& io) {
    unsigned char board[kBoardSize][kBoardSize];
    if (args.size() != 1) return cliError(io, "marks", "usage: marks BOARD");
    if (!parseBoardString(args[0], board)) {
        return cliError(io, "marks", "BOARD must be 225 digits 0, 1, 2");
    }
    float mark1[kBoardSize][kBoardSize];
    float mark2[kBoardSize][kBoardSize];
    PatternRateBoard(board, mark1, mark2);
    printMap(io.out, "mark1", mark1);
    printMap(io.out, "mark2", mark2);
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(marks, "marks BOARD", runMarks);
