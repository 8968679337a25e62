/*
 * Puts questions to the game's rule code: blackMayPlay copies the board into the globals that
 * handCut reads, while measuredRun hands GetSameColor the cells directly.
 */
#include "RuleProbe.h"

#include <algorithm>
#include <cstring>

#include "board/GameGlobals.h"
#include "board/LineMeasure.h"

RuleProbe::RuleProbe() : savedHandCut_(g_bHandCut) {
    std::memcpy(savedBoard_, m_iPositionPiece, sizeof(savedBoard_));
}

RuleProbe::~RuleProbe() {
    std::memcpy(m_iPositionPiece, savedBoard_, sizeof(savedBoard_));
    g_bHandCut = savedHandCut_;
}

// A raw byte copy, so both arrays must keep the same [x][y] layout and element type.
void RuleProbe::lend(const ThreatBoard& board) {
    std::memcpy(m_iPositionPiece, board.cells(), sizeof(m_iPositionPiece));
}

bool RuleProbe::blackMayPlay(const ThreatBoard& board, int cell) {
    lend(board);
    const int x = cellX(cell);
    const int y = cellY(cell);
    g_bHandCut = true;
    setPlayer(1);
    m_iPositionPiece[x][y] = kBlackCell;
    const bool forbidden = handCut(x, y);
    m_iPositionPiece[x][y] = kEmptyCell;
    return !forbidden;
}

int measuredRun(ThreatBoard& board, int cell, unsigned char colour) {
    board.place(cell, colour);
    RunList run;
    int count[kDirections];
    GetSameColor(cellX(cell), cellY(cell), run, colour, count, board.cells(), nullptr, false,
                 nullptr);
    // The trial stone comes off again, leaving the caller's board unchanged; counts of 2, 5, 1 and
    // 1 return 5.
    board.remove(cell);
    return *std::max_element(count, count + kDirections);
}
