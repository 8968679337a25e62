#pragma once
// The BOARD X Y arguments shared by the rule subcommands: the board goes into
// the process-wide board of the match screen, where the rules read it.

#include "CliCommand.h"

struct CliBoardCell {
    int x = 0;
    int y = 0;
};

// Parses args[0..2] into PlayUIBase::m_iPositionPiece and `cell`; on a
// malformed argument writes the error and returns false (status 2).
bool loadBoardAndCell(const CliArgs& args, std::string_view command, CliStreams& io,
                      CliBoardCell& cell);
