#pragma once
// The working grid of the pattern engine: a recoded copy of the board in
// which the side being examined is 1 and the other side 0, so that one table
// of shapes serves both colours.

#include "board/BoardTypes.h"

inline constexpr int Black = 1;    // the side being examined
inline constexpr int White = 0;    // the other side
inline constexpr int Nought = -1;  // an empty cell

extern int EXIST[15][15];

// Fills the grid with the stones of board code `own` as 1 and the others as 0.
void PatternFillGrid(BoardView board, unsigned char own);
