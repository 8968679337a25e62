#pragma once
// Text forms of a board.
//
// Board string: 225 characters '0', '1', '2'; character i is the cell with
// flat index i = x * 15 + y. Every tool that takes or prints a board uses it.
//
// Diagram: 15 lines of 15 cells as the board is seen on screen, row 0 first,
// column 0 leftmost: '.' empty, 'O' White, 'X' Black. Blanks inside a line and
// blank lines are ignored, so a test can draw a board in a raw string.

#include <string>
#include <string_view>

#include "board/BoardTypes.h"

// Fills `board` from a board string; false (board untouched) when the text is
// not exactly 225 cell codes.
bool parseBoardString(std::string_view text, BoardPtr board);
std::string boardToString(BoardView board);

// Fills `board` from a diagram; false (board untouched) when it is malformed.
bool parseBoardDiagram(std::string_view diagram, BoardPtr board);
std::string boardToDiagram(BoardView board);
