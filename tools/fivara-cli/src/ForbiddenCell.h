#pragma once
// The forbidden-move test of the game, for a board of one's own: the rules
// read the process-wide board of the match screen, so the board is lent to it
// for the test and the process-wide state is put back afterwards.

#include "board/BoardTypes.h"

// Whether Black may not place a stone on the empty cell (x, y) of `board`
// (cell codes 0 empty, 1 White, 2 Black) with the forbidden rule on.
bool isForbiddenForBlack(BoardView board, int x, int y);
