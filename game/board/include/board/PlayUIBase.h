#pragma once
// The board and rule part of the local match screen. The screen class
// `PlayUI` derives from this (and from its engine layer), so the board, the
// rule checks and the end-of-move step are reached as `PlayUI::...`; the
// screen effects of a move (result dialog, win animation, turn hand-over) come
// back to the screen through the virtual hooks below.
//
// Main thread only. A think thread reads m_iPositionPiece while the main
// thread leaves it alone (the controller ignores touches during a think).

#include <array>
#include <deque>
#include <vector>

#include "board/BoardTypes.h"

// The eight line counts of the forbidden-move test: contiguous horizontal,
// vertical, top-left/bottom-right, top-right/bottom-left, then the gapped
// counts in the same order.
using HandCutCounts = std::array<int, 8>;

class PlayUIBase {
  public:
    // The one process-wide board: [column x][row y], cell codes 0, 1, 2.
    static unsigned char m_iPositionPiece[kBoardSize][kBoardSize];

    PlayUIBase() = default;
    PlayUIBase(const PlayUIBase&) = delete;
    PlayUIBase& operator=(const PlayUIBase&) = delete;
    virtual ~PlayUIBase() = default;

    // Empties the board and the move stack; Black to move, no result.
    void resetBoardState();

    // 1 Black to move, 0 White to move.
    int getPlayer() const { return m_nPlayer; }
    void setPlayer(int player) { m_nPlayer = player; }
    // Match result: 0 the computer completed the line, 1 a human did, 2 draw.
    int getWin() const { return m_nWin; }
    void setWin(int win) { m_nWin = win; }
    bool getGameOver() const { return m_bGameOver; }
    void setGameOver(bool over) { m_bGameOver = over; }

    // Stones on the board (0 to 225); true when no cell is empty.
    int getCurCount() const;
    bool isPiecesAllInChess() const;

    // The move stack, oldest move at the front.
    std::deque<STC_REGRET>& getRegretStack() { return m_regretStack; }
    const std::deque<STC_REGRET>& getRegretStack() const { return m_regretStack; }

    _st_chess_info_ setRowAndCol(int row, int col) const;
    bool isRowAndColInVector(const std::vector<_st_chess_info_>& cells, int row, int col) const;
    // Selection sort by row, then a second one by column.
    void sortSmallToBig(std::vector<_st_chess_info_>& cells) const;

    // True when the side to move may not place its stone at (x, y). The
    // caller writes the candidate stone first and clears it afterwards.
    bool handCut(int x, int y);

    // Contiguous scanners, (row, col) first; the caller sets count to 1.
    void cmpHorizonDir(int row, int col, int& count);
    void cmpVerticalDir(int row, int col, int& count);
    void cmpOppSkewDirect(int row, int col, int& count);
    void cmpSkewDirect(int row, int col, int& count);
    // Scanners that may step over one empty cell on each side; the caller
    // sets count to 1 and both gap flags to 0.
    void cmpHorizonNoneDir(int row, int col, int& count, int& gapForward, int& gapBackward);
    void cmpVerticalNoneDir(int row, int col, int& count, int& gapForward, int& gapBackward);
    void cmpOppSkewNoneDirect(int row, int col, int& count, int& gapForward, int& gapBackward);
    void cmpSkewNoneDirect(int row, int col, int& count, int& gapForward, int& gapBackward);

    bool handCut_33(const HandCutCounts& counts) const;
    bool handCut_44(const HandCutCounts& counts) const;
    bool handCut_433(const HandCutCounts& counts) const;
    bool handCut_443(const HandCutCounts& counts) const;
    bool handCut_long(const HandCutCounts& counts) const;

    // True when the stone just placed at (x, y) completes five or more; fills
    // `tags` (empty on entry) with the stone tags of the winning line.
    bool IsWin(int x, int y, std::vector<int>& tags, unsigned char colour);

    // The end-of-move step after the stone at (x, y) was written and pushed.
    void checkGameOver(int x, int y);

  protected:
    // Screen-side answers and effects of the end-of-move step. The defaults
    // suit a board without screen and sides (tools, tests): two humans.
    //
    // Whether the side to move (the side that has just moved, during the
    // end-of-move step) is played by the computer.
    virtual bool isCurRoleComputer() const { return false; }
    // False when the side that has just moved found no move.
    virtual bool curRoleCanContinue() const { return true; }
    // Whether the open puzzle is the last one of the hardest collection.
    virtual bool isFinalPuzzle() const { return false; }
    // The match has ended (2: a draw); the game-over flag is already set.
    virtual void GameOver(int /*result*/) {}
    // A five was made; the game-over flag and the result are already set.
    virtual void blinkFiveChessAction(std::vector<int> /*tags*/) {}
    // The player value has been flipped: the side that moved is done, the
    // other side is to move.
    virtual void onTurnPassed() {}

  private:
    int m_nPlayer = 1;
    int m_nWin = 0;
    bool m_bGameOver = false;
    std::deque<STC_REGRET> m_regretStack;
};
