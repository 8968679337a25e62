/*
 * Drives PlayUIBase's end-of-move step on boards drawn as text, with the sides and the screen
 * replaced by a recorder. A test draws into the process-wide board, sets the recorder's answers
 * and the mode globals, then calls IsWin or checkGameOver and compares the result, the player to
 * move and the recorded callbacks. The result code reads 1 for a human's five, 0 for a computer's
 * and 2 for a draw. Since the board is static, each test has to set up its own position before it
 * asks anything.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "BoardDiagram.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

// A board with sides and screen reduced to what the end-of-move step asks.
class RecordingPlayUI : public PlayUIBase {
  public:
    // Decides whose five it is: with true, a completed line makes the win code 0 and leaves the
    // pass flags unset.
    bool computerMoved = false;
    bool canContinue = true;
    bool finalPuzzle = false;
    // Gains one entry per GameOver call, so comparing with {2} also proves that the result was
    // reported a single time.
    std::vector<int> gameOvers;
    std::vector<std::vector<int>> blinks;
    int turnsPassed = 0;

  protected:
    bool isCurRoleComputer() const override { return computerMoved; }
    bool curRoleCanContinue() const override { return canContinue; }
    bool isFinalPuzzle() const override { return finalPuzzle; }
    void GameOver(int result) override { gameOvers.push_back(result); }
    void blinkFiveChessAction(std::vector<int> tags) override { blinks.push_back(tags); }
    void onTurnPassed() override { ++turnsPassed; }
};

class GameOverTest : public testing::Test {
  protected:
    void SetUp() override {
        // These globals outlive a test, while googletest builds a fresh fixture, and so a fresh
        // ui, for each one.
        g_nPlayModel = 0;
        g_nLevel = 1;
        g_bOrdinaryPass = false;
        g_bCanjuPass = false;
    }
    DrawnCell draw(const char* diagram, unsigned char star) {
        return drawBoard(diagram, PlayUIBase::m_iPositionPiece, star);
    }
    RecordingPlayUI ui;
};

// White's six through '*' (the stone just placed), and a vertical five of
// Black's elsewhere.
const char* kSix = R"(
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . O O * O O O . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .
    . . . . . . . . . . . . . . .)";

TEST_F(GameOverTest, SixInARowWinsAndListsTheWindow) {
    const DrawnCell cell = draw(kSix, kWhiteCell);
    std::vector<int> tags;
    EXPECT_TRUE(ui.IsWin(cell.x, cell.y, tags, kWhiteCell));
    // A tag is y * 15 + x: the run lies in row 7 from column 3 to column 8, so it goes from 7 * 15
    // + 3 = 108 up to 113.
    EXPECT_EQ(tags, (std::vector<int>{108, 109, 110, 111, 112, 113}));
    EXPECT_EQ(ui.getWin(), 1);
}

TEST_F(GameOverTest, FourIsNoWin) {
    const DrawnCell cell = draw(R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . X X * X O . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
                                kBlackCell);
    std::vector<int> tags;
    EXPECT_FALSE(ui.IsWin(cell.x, cell.y, tags, kBlackCell));
    EXPECT_TRUE(tags.empty());
    ui.checkGameOver(cell.x, cell.y);
    EXPECT_EQ(ui.getPlayer(), 0) << "the move passes to White";
    EXPECT_EQ(ui.turnsPassed, 1);
    EXPECT_FALSE(ui.getGameOver());
}

TEST_F(GameOverTest, TwoFivesBlinkTheFirstDirection) {
    // Vertical (direction 1) and x-and-y-increasing (direction 2) fives
    // through '*': direction 1 comes first.
    const DrawnCell cell = draw(R"(
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . X . . . X . . . . . . .
        . . . . X . . X . . . . . . .
        . . . . . X . X . . . . . . .
        . . . . . . X X . . . . . . .
        . . . . . . . * . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .
        . . . . . . . . . . . . . . .)",
                                kBlackCell);
    ui.computerMoved = true;
    ui.checkGameOver(cell.x, cell.y);
    EXPECT_TRUE(ui.getGameOver());
    EXPECT_EQ(ui.getWin(), 0) << "the computer completed the line";
    ASSERT_EQ(ui.blinks.size(), 1u);
    // Column 7, rows 3 to 7: the first tag is 3 * 15 + 7 = 52 and each lower row adds 15. The
    // diagonal would have begun at 3 * 15 + 3 = 48.
    EXPECT_EQ(ui.blinks[0], (std::vector<int>{52, 67, 82, 97, 112}));
    EXPECT_EQ(ui.getPlayer(), 1) << "no hand-over after a five";
    EXPECT_EQ(ui.turnsPassed, 0);
}

TEST_F(GameOverTest, LastEmptyCellIsADrawEvenWithFive) {
    // Fill the board without any five, then let '*' complete White's five.
    std::memset(PlayUIBase::m_iPositionPiece, 0, sizeof(PlayUIBase::m_iPositionPiece));
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            // Pairs of columns alternate colour row by row: no line of five.
            PlayUIBase::m_iPositionPiece[x][y] = ((x / 2 + y) % 2 == 0) ? kWhiteCell : kBlackCell;
        }
    }
    auto& b = PlayUIBase::m_iPositionPiece;
    // Column 14 alternates by row, so y = 2 and y = 8 stay Black and the White run is exactly
    // five.
    for (int y = 3; y <= 7; ++y) b[14][y] = kWhiteCell;
    std::vector<int> probe;
    // Proves that the five is real, or the draw below would show nothing about precedence. The
    // call also leaves a win result behind, which setWin(0) wipes.
    ASSERT_TRUE(ui.IsWin(14, 7, probe, kWhiteCell));
    ui.setWin(0);
    ui.checkGameOver(14, 7);
    EXPECT_EQ(ui.getWin(), 2);
    EXPECT_TRUE(ui.getGameOver());
    EXPECT_EQ(ui.gameOvers, std::vector<int>{2});
    EXPECT_TRUE(ui.blinks.empty());
}

TEST_F(GameOverTest, SideWithoutMoveEndsInADraw) {
    const DrawnCell cell = draw(kSix, kWhiteCell);
    // The board holds a finished six, so a draw here shows that this answer outranks the win.
    ui.canContinue = false;
    ui.checkGameOver(cell.x, cell.y);
    EXPECT_EQ(ui.gameOvers, std::vector<int>{2});
    EXPECT_TRUE(ui.blinks.empty());
}

TEST_F(GameOverTest, HumanWinSetsThePassFlags) {
    const DrawnCell cell = draw(kSix, kWhiteCell);
    std::vector<int> tags;
    g_nLevel = 7;
    EXPECT_TRUE(ui.IsWin(cell.x, cell.y, tags, kWhiteCell));
    EXPECT_TRUE(g_bOrdinaryPass);
    EXPECT_FALSE(g_bCanjuPass);

    // Cleared by hand, so that a flag found true later can only come from the next call.
    g_bOrdinaryPass = false;
    g_nPlayModel = 2;
    ui.finalPuzzle = true;
    tags.clear();
    EXPECT_TRUE(ui.IsWin(cell.x, cell.y, tags, kWhiteCell));
    EXPECT_FALSE(g_bOrdinaryPass);
    EXPECT_TRUE(g_bCanjuPass);

    g_bCanjuPass = false;
    ui.computerMoved = true;
    tags.clear();
    EXPECT_TRUE(ui.IsWin(cell.x, cell.y, tags, kWhiteCell));
    EXPECT_FALSE(g_bCanjuPass) << "a computer's five sets no flag";
}

}  // namespace
