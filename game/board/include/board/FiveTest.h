#pragma once
// The five test over any board value: the local game's end-of-move step and
// the server's referee both judge a line with it, so they agree on what a
// five is.

#include "board/BoardTypes.h"
#include "board/LineMeasure.h"

// True when the stone of `colour` at (x, y) completes five or more in an
// unbroken line. `run` (empty on entry) then holds the stone tags of that
// line (stoneTag order of the measure, at most nine).
bool completesFive(BoardView board, int x, int y, unsigned char colour, RunList& run);
