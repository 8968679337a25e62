#include "ForbiddenCell.h"

#include <cstring>

#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

bool isForbiddenForBlack(BoardView board, int x, int y) {
    auto& shared = PlayUIBase::m_iPositionPiece;
    unsigned char saved[kBoardSize][kBoardSize];
    std::memcpy(saved, shared, sizeof(saved));
    const bool savedRule = g_bHandCut;
    if (board != shared) std::memcpy(shared, board, sizeof(shared));
    g_bHandCut = true;
    PlayUIBase rules;
    rules.setPlayer(1);
    // As the match controller does: the candidate stone is on the board only
    // while the test runs.
    shared[x][y] = kBlackCell;
    const bool forbidden = rules.handCut(x, y);
    std::memcpy(shared, saved, sizeof(shared));
    g_bHandCut = savedRule;
    return forbidden;
}
