// The five test and the end-of-move step.

#include "board/FiveTest.h"
#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

bool PlayUIBase::IsWin(int x, int y, std::vector<int>& tags, unsigned char colour) {
    RunList run;
    if (!completesFive(m_iPositionPiece, x, y, colour, run)) return false;

    if (isCurRoleComputer()) {
        m_nWin = 0;
    } else {
        m_nWin = 1;
        if (g_nPlayModel == 0 && g_nLevel == 7) g_bOrdinaryPass = true;
        if (g_nPlayModel == 2 && isFinalPuzzle()) g_bCanjuPass = true;
    }
    // The measure stops after the first direction with five or more, so the
    // run list holds exactly the stones of that line.
    tags.assign(run.begin(), run.end());
    return true;
}

void PlayUIBase::checkGameOver(int x, int y) {
    if (!curRoleCanContinue() || isPiecesAllInChess()) m_nWin = 2;
    // The draw comes first: a five on the last empty cell is a draw.
    if (m_nWin == 2) {
        m_bGameOver = true;
        GameOver(2);
        return;
    }
    std::vector<int> tags;
    if (IsWin(x, y, tags, m_iPositionPiece[x][y])) {
        m_bGameOver = true;
        blinkFiveChessAction(tags);
        return;
    }
    m_nPlayer = m_nPlayer == 0 ? 1 : 0;
    onTurnPassed();
}
