// iswin BOARD X Y: whether the stone just placed at (X, Y) completes five.
#include <ostream>

#include "CliBoardArgs.h"
#include "board/PlayUIBase.h"

namespace {

int runIsWin(const CliArgs& args, CliStreams& io) {
    CliBoardCell cell;
    if (!loadBoardAndCell(args, "iswin", io, cell)) return 2;
    const unsigned char colour = PlayUIBase::m_iPositionPiece[cell.x][cell.y];
    if (colour == kEmptyCell) return cliError(io, "iswin", "no stone at X Y");
    PlayUIBase rules;
    std::vector<int> tags;
    if (!rules.IsWin(cell.x, cell.y, tags, colour)) {
        io.out << "none\n";
        return 0;
    }
    io.out << "five";
    for (int tag : tags) io.out << ' ' << tag;
    io.out << '\n';
    return 0;
}

}  // namespace

FIVARA_CLI_COMMAND(iswin, "iswin BOARD X Y", runIsWin);
