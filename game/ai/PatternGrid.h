#pragma once
// The working grid of the pattern engine: a recoded copy of the board in
// which the side being examined is 1 and the other side 0, so that one table
// of shapes serves both colours.

inline constexpr int Black = 1;   // the side being examined
inline constexpr int White = 0;   // the other side
inline constexpr int Nought = -1;  // an empty cell

extern int EXIST[15][15];

// Board cell codes: 0 empty, 1 White stone, 2 Black stone.
inline constexpr unsigned char kBoardWhite = 1;
inline constexpr unsigned char kBoardBlack = 2;

// Fills the grid with the stones of board code `own` as 1 and the others as 0.
void PatternFillGrid(const unsigned char board[15][15], unsigned char own);

// The step of each line, in board coordinates.
inline constexpr int kLineDx[4] = {1, 0, 1, 1};
inline constexpr int kLineDy[4] = {0, 1, 1, -1};
