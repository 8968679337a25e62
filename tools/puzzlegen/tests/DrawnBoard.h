#pragma once
// Boards drawn in the tests: 15 lines of 15 cells as on screen, row 0 first,
// '.' empty, 'O' White, 'X' Black (board/BoardString.h).

#include <gtest/gtest.h>

#include <string_view>

#include "ThreatBoard.h"
#include "board/BoardString.h"

inline ThreatBoard drawn(std::string_view diagram) {
    unsigned char cells[kBoardSize][kBoardSize] = {};
    EXPECT_TRUE(parseBoardDiagram(diagram, cells)) << diagram;
    return ThreatBoard(cells);
}

// Cells as (x, y) pairs: column, row.
inline int at(int x, int y) {
    return cellOf(x, y);
}
