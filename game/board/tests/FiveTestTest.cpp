#include <gtest/gtest.h>

#include <cstring>

#include "board/FiveTest.h"
#include "board/PlayUIBase.h"

namespace {

struct Line {
    const char* name;
    int x0, y0, dx, dy, stones;
    int gapAt;  // index left empty, -1 for none
    bool five;
};

// The last stone of each line is the one judged.
const Line kLines[] = {
    {"row of five", 3, 7, 1, 0, 5, -1, true},
    {"column of five at the edge", 0, 10, 0, 1, 5, -1, true},
    {"rising diagonal of six", 2, 2, 1, 1, 6, -1, true},
    {"falling diagonal of five", 4, 12, 1, -1, 5, -1, true},
    {"row of four", 3, 7, 1, 0, 4, -1, false},
    {"broken row of five", 3, 7, 1, 0, 6, 2, false},
};

TEST(FiveTestTest, JudgesABoardValueOfItsOwn) {
    std::memset(PlayUIBase::m_iPositionPiece, 0, sizeof PlayUIBase::m_iPositionPiece);
    for (const Line& l : kLines) {
        unsigned char board[kBoardSize][kBoardSize] = {};
        int x = 0, y = 0;
        for (int i = 0; i < l.stones; ++i) {
            x = l.x0 + i * l.dx;
            y = l.y0 + i * l.dy;
            if (i != l.gapAt) board[x][y] = kBlackCell;
        }
        RunList run;
        EXPECT_EQ(completesFive(board, x, y, kBlackCell, run), l.five) << l.name;
        if (l.five) {
            EXPECT_GE(run.size(), 5) << l.name;
        }
        // White stones of the same shape are not Black's five.
        RunList other;
        EXPECT_FALSE(completesFive(board, x, y, kWhiteCell, other)) << l.name;
    }
    // The process-wide board was never read or written.
    for (auto& column : PlayUIBase::m_iPositionPiece)
        for (unsigned char cell : column) EXPECT_EQ(cell, kEmptyCell);
}

}  // namespace
