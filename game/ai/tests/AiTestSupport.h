#pragma once
// Boards for the engine tests: drawn ones (see board/BoardString.h) and
// reproducible random ones.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "board/BoardString.h"

struct TestBoard {
    unsigned char cells[kBoardSize][kBoardSize] = {};

    std::string text() const { return boardToString(cells); }
};

inline TestBoard drawn(const char* diagram) {
    TestBoard b;
    EXPECT_TRUE(parseBoardDiagram(diagram, b.cells)) << diagram;
    return b;
}

// Each cell holds a stone with probability `density`, White or Black alike.
inline TestBoard randomBoard(unsigned seed, double density) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    TestBoard b;
    for (auto& column : b.cells) {
        for (auto& cell : column) {
            if (u(rng) < density) cell = u(rng) < 0.5 ? kWhiteCell : kBlackCell;
        }
    }
    return b;
}
