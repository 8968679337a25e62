/*
 * Checks a command's three words in order and stops at the first bad one with a single message.
 * The board goes into the shared PlayUIBase::m_iPositionPiece, the coordinates into the caller's
 * cell.
 */
#include "CliBoardArgs.h"

#include <string>

#include "CliParse.h"
#include "board/BoardString.h"
#include "board/PlayUIBase.h"

bool loadBoardAndCell(const CliArgs& args, std::string_view command, CliStreams& io,
                      CliBoardCell& cell) {
    if (args.size() != 3) {
        cliError(io, command, "usage: " + std::string(command) + " BOARD X Y");
        return false;
    }
    if (!parseBoardString(args[0], PlayUIBase::m_iPositionPiece)) {
        cliError(io, command, "BOARD must be 225 digits 0, 1, 2");
        return false;
    }
    // A bad Y leaves cell.x already parsed.
    if (!parseCliCoordinate(args[1], cell.x) || !parseCliCoordinate(args[2], cell.y)) {
        cliError(io, command, "X and Y must be 0 to 14");
        return false;
    }
    return true;
}
