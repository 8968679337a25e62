#pragma once
// The body of a computer side's think, free of the match screen: the match
// side runs it on its think thread over the shared board, the command-line
// tool on a board of its own.

#include "board/BoardTypes.h"

constexpr int kMinAILevel = 1;
constexpr int kMaxAILevel = 7;

struct ThinkResult {
    int column = 0;
    int row = 0;
    // False when the engine found no empty cell (the match is then a draw).
    bool bContinue = true;
};

// Whether the engine of `level` is built into this program.
bool isLevelAvailable(int level);

// Sets `Number` to the stone count, runs the engine of `level` (column, row
// and colour: the last stone, for level 1) and, when its answer is off the
// board or occupied, the two-ply search once more. The board is written
// during the think and is back as it was on return.
ThinkResult runThink(int level, int column, int row, int colour, BoardPtr board);
