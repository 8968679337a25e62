// measure BOARD X Y COLOUR [--skip]: the line measure of one point.
#include <ostream>

#include "CliCommand.h"
#include "CliParse.h"
#include "board/BoardString.h"
#include "board/LineMeasure.h"

namespace {

// With n equal to 0 only the label is printed, so an empty run still yields its own line.
void printRow(std::ostream& out, const char* label, const int* values, int n) {
    out << label;
    for (int i = 0; i < n; ++i) out << ' ' << values[i];
    out << '\n';
}

int runMeasure(const CliArgs& args, CliStreams& io) {
    // Five words count only when the last is --skip; any other fifth word leaves skip false and
    // falls into the usage error below.
    const bool skip = args.size() == 5 && args[4] == "--skip";
    if (args.size() != 4 && !skip)
        return cliError(io, "measure", "usage: measure BOARD X Y COLOUR [--skip]");
    unsigned char board[kBoardSize][kBoardSize];
    if (!parseBoardString(args[0], board))
        return cliError(io, "measure", "BOARD must be 225 digits 0, 1, 2");
    int x = 0;
    int y = 0;
    int colour = 0;
    if (!parseCliCoordinate(args[1], x) || !parseCliCoordinate(args[2], y))
        return cliError(io, "measure", "X and Y must be 0 to 14");
    // Colour 0, the code of an empty cell, is accepted too, and the colour is not compared with
    // what stands at X Y.
    if (!parseCliInt(args[3], 0, 2, colour))
        return cliError(io, "measure", "COLOUR must be 0, 1 or 2");

    RunList run;
    int count[kDirections];
    int open[kDirections];
    int end[kDirections];
    // One call fills all four results. count, open and end hold one value per direction, while run
    // carries its own length.
    GetSameColor(x, y, run, colour, count, board, end, skip, open);
    printRow(io.out, "count", count, kDirections);
    printRow(io.out, "open", open, kDirections);
    printRow(io.out, "end", end, kDirections);
    printRow(io.out, "run", run.begin(), run.size());
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(measure, "measure BOARD X Y COLOUR [--skip]", runMeasure);
