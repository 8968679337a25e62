/*
 * Tests the board state, the cell list helpers and the two text forms of a board. The PlayUIBase
 * tests share one static board, so each sets up the cells it relies on instead of counting on what
 * an earlier test left. The text tests use local arrays.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BoardDiagram.h"
#include "board/PlayUIBase.h"

namespace {

// Each piece of state is first given a value that differs from its reset value, so a skipped reset
// shows.
TEST(Board, ResetEmptiesBoardAndStackAndGivesBlackTheMove) {
    PlayUIBase ui;
    PlayUIBase::m_iPositionPiece[3][9] = kBlackCell;
    ui.getRegretStack().push_back(STC_REGRET{3, 9, kBlackCell});
    ui.setPlayer(0);
    ui.setWin(2);
    ui.setGameOver(true);
    ui.resetBoardState();
    EXPECT_EQ(ui.getCurCount(), 0);
    EXPECT_TRUE(ui.getRegretStack().empty());
    EXPECT_EQ(ui.getPlayer(), 1);
    EXPECT_EQ(ui.getWin(), 0);
    EXPECT_FALSE(ui.getGameOver());
}

TEST(Board, FlatIndexAndStoneTagDiffer) {
    unsigned char board[kBoardSize][kBoardSize] = {};
    board[3][9] = kWhiteCell;
    // The flat index is 3 * 15 + 9 = 54, while the tag 138 equals 9 * 15 + 3.
    EXPECT_EQ(boardToString(board).find('1'), 54u);
    EXPECT_EQ(stoneTag(3, 9), 138);
}

TEST(Board, CountAndFullBoard) {
    PlayUIBase ui;
    std::memset(PlayUIBase::m_iPositionPiece, kBlackCell, sizeof(PlayUIBase::m_iPositionPiece));
    EXPECT_EQ(ui.getCurCount(), 225);
    EXPECT_TRUE(ui.isPiecesAllInChess());
    // The first, middle and last cells: 112 is x = 7, y = 7. Each is refilled afterwards, so just
    // one is empty at a time.
    for (int flat : {0, 112, 224}) {
        PlayUIBase::m_iPositionPiece[flat / 15][flat % 15] = kEmptyCell;
        EXPECT_EQ(ui.getCurCount(), 224);
        EXPECT_FALSE(ui.isPiecesAllInChess());
        PlayUIBase::m_iPositionPiece[flat / 15][flat % 15] = kWhiteCell;
    }
}

TEST(Board, CellListHelpers) {
    PlayUIBase ui;
    // A diagonal given middle cell first. Sorting by row puts column 4 in front, and sorting by
    // column then reverses the list.
    std::vector<_st_chess_info_> cells = {ui.setRowAndCol(5, 3), ui.setRowAndCol(4, 4),
                                          ui.setRowAndCol(6, 2)};
    EXPECT_TRUE(ui.isRowAndColInVector(cells, 4, 4));
    EXPECT_FALSE(ui.isRowAndColInVector(cells, 4, 3));
    ui.sortSmallToBig(cells);
    // The second sort, by column, decides the order: the two ends come first
    // and last.
    EXPECT_EQ(cells.front().col, 2);
    EXPECT_EQ(cells.front().row, 6);
    EXPECT_EQ(cells.back().col, 4);
    EXPECT_EQ(cells.back().row, 4);
}

TEST(BoardString, RoundTripsAndRejectsMalformedText) {
    unsigned char board[kBoardSize][kBoardSize];
    std::string text(225, '0');
    text[0] = '1';
    text[224] = '2';
    // Stops the test on failure, as the array would still be uninitialised.
    ASSERT_TRUE(parseBoardString(text, board));
    EXPECT_EQ(board[0][0], kWhiteCell);
    EXPECT_EQ(board[14][14], kBlackCell);
    EXPECT_EQ(boardToString(board), text);
    EXPECT_EQ(boardToDiagram(board).substr(0, 16), "O..............\n");
    // One character short, one too long, a digit above 2 and a space. The last two go wrong only
    // at the final character, so writing while checking would already have cleared board[0][0].
    for (const std::string& bad :
         {text.substr(1), text + "0", std::string(224, '0') + "3", std::string(224, '0') + " "}) {
        board[0][0] = kWhiteCell;
        EXPECT_FALSE(parseBoardString(bad, board));
        EXPECT_EQ(board[0][0], kWhiteCell) << "a rejected text leaves the board alone";
    }
}

TEST(BoardString, DiagramReadsRowsTopDown) {
    unsigned char board[kBoardSize][kBoardSize];
    const auto cell = drawBoard(R"(
        . . . . . . . . . . . . . . .
        . . X . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . O
    )",
                                board, kWhiteCell);
    // The third mark of the second line is x = 2, y = 1, which shows that the column is the first
    // index.
    EXPECT_EQ(board[2][1], kBlackCell);
    EXPECT_EQ(board[14][14], kWhiteCell);
    EXPECT_EQ(cell.x, 7);
    EXPECT_EQ(cell.y, 7);
    EXPECT_EQ(board[7][7], kWhiteCell);
    // An incomplete row is refused, and the board keeps its cells for the next check.
    EXPECT_FALSE(parseBoardDiagram("...", board));
    // A row takes 16 characters with its newline, so row 1 starts at 16.
    EXPECT_EQ(boardToDiagram(board).substr(16, 16), "..X............\n");
}

}  // namespace
