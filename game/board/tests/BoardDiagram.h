#pragma once
// Boards drawn in the tests: the diagram of board/BoardString.h, plus '*' for
// the one cell a case is about (drawn empty, or as `star`).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "board/BoardString.h"

struct DrawnCell {
    int x = -1;
    int y = -1;
};

// Fills `board`; '*' becomes cell code `star`. Fails the test on a bad diagram.
inline DrawnCell drawBoard(std::string_view diagram, BoardPtr board,
                           unsigned char star = kEmptyCell) {
    std::string text(diagram);
    DrawnCell cell;
    int row = 0;
    int col = 0;
    for (char& c : text) {
        if (c == '\n') {
            if (col > 0) ++row;
            col = 0;
        } else if (c != ' ') {
            if (c == '*') {
                cell = DrawnCell{col, row};
                c = '.';
            }
            ++col;
        }
    }
    EXPECT_TRUE(parseBoardDiagram(text, board)) << diagram;
    if (cell.x >= 0) board[cell.x][cell.y] = star;
    return cell;
}
