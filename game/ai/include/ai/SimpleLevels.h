#pragma once
// Computer levels 1 and 2. Both only read the board and return whether they
// found an empty cell.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

// Level 1: block the longest line through the last stone `last` of cell code
// `colour`.
bool AIFoolish(AIPoint& point, AIPoint last, int colour, BoardView board);

// Level 2: one-ply line-shape weights for both colours; White's best cell
// unless Black's is rated higher.
bool AIMiddle(AIPoint& point, BoardView board);

// Level-2 weight tables, [open ends 0..2][run length 1..4 - 1].
extern const int kWhiteMiddleWeight[3][4];
extern const int kBlackMiddleWeight[3][4];
