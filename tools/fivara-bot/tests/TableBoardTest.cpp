// The bot's board and its level-0 filler.
#include <gtest/gtest.h>

#include <algorithm>

#include "TableBoard.h"
#include "board/LineMeasure.h"

namespace bot {
namespace {

// Measures only the lines through (x, y), in the colour found there. That is enough after each
// move, since a new five must contain the stone just placed.
bool makesFive(const EngineBoard& view, int x, int y) {
    RunList run;
    int count[kDirections];
    GetSameColor(x, y, run, view.cells[x][y], count, view.cells, nullptr, false, nullptr);
    return std::any_of(count, count + kDirections, [](int c) { return c >= 5; });
}

TEST(TableBoard, TwoFillersPlayTheBoardFullWithoutAFive) {
    TableBoard board;
    for (int ply = 0; ply < 225; ++ply) {
        // Even plies give stone 1 and odd ones 2, so of 225 plies Black plays 113 and White 112,
        // the sizes of their halves.
        const int32_t stone = ply % 2 + 1;
        int32_t x = -1;
        int32_t y = -1;
        ASSERT_TRUE(fillerMove(board, stone, x, y)) << ply;
        ASSERT_TRUE(board.place(x, y, stone)) << ply;
        ASSERT_FALSE(makesFive(engineView(board, stone), x, y)) << "five at ply " << ply;
    }
    EXPECT_TRUE(board.full());
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(fillerMove(board, 1, x, y));
}

// Four refused moves follow one accepted; the count of 1 and the last point show that they changed
// nothing.
TEST(TableBoard, RefusesTakenAndOffBoardPointsAndShowsOwnStonesAsTheEnginesWhite) {
    TableBoard board;
    EXPECT_TRUE(board.place(3, 4, 2));
    EXPECT_FALSE(board.place(3, 4, 1));
    EXPECT_FALSE(board.place(15, 0, 1));
    EXPECT_FALSE(board.place(0, -1, 1));
    EXPECT_FALSE(board.place(0, 0, 3));
    EXPECT_EQ(board.stones(), 1);
    EXPECT_EQ(board.lastX(), 3);
    // Point (3, 4) is character 3 * 15 + 4 = 49.
    EXPECT_EQ(board.text()[3 * 15 + 4], '2');
    EXPECT_EQ(engineView(board, 2).cells[3][4], kWhiteCell);
    EXPECT_EQ(engineView(board, 1).cells[3][4], kBlackCell);
    board.remove(3, 4);
    EXPECT_TRUE(board.empty());
}

}  // namespace
}  // namespace bot
