#pragma once
// Pair searches: an empty cell with two empty cells near it on one line that
// both already matter, so that a stone there prepares two threats at once.
// All return 1 on success.

#include "board/BoardTypes.h"

// White: a cell of White rating above 9 whose two pair cells each close an
// end shape for White; answers the cell.
int AddJ(BoardView board);
// The same for Black (taking Black's double-threat cell first).
int AddF(BoardView board);
// White: a cell whose two pair cells each rate at least 9 for White, where
// some move shape of White starts; answers the better rated pair cell.
int GouAdd(BoardView board);
// True when some move shape matches at (x, y).
int ExistKeGou(int x, int y);
