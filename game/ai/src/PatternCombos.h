#pragma once
// Combination searches: an end shape at an empty cell, then up to `Count`
// moves along other lines, closing on a cell where two shapes on different
// lines meet. `zhuhe` answers that closing cell; the hook variant
// `Gouzhuhe` answers the cell its last moving shape points to. Side 1
// examines White, side 2 Black. All return 1 on success.
//
// `Precount` is shared by the whole search and never goes down: once `Count`
// expansions have been made anywhere, every later `Middle` is an end check.

#include "board/BoardTypes.h"

int zhuhe(int side, BoardView board);
int Middle(int x, int y, int line);
int End(int x, int y, int line);

int Gouzhuhe(int side, BoardView board);
int Goumiddle(int x, int y, int line);
int Gouend(int x, int y, int line);

// True when some end shape meets (x, y) (answering it as a side effect). It
// resets `Count` to 0 for the check and leaves it at 1 when the check fails.
int TreeExist(int x, int y);
