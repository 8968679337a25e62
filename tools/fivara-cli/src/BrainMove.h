#pragma once
// The Gomocup brain's move: the think of its level on the brain's own board,
// kept off the cells that the forbidden-move rule closes to Black when the
// brain plays Black under renju.

#include "board/BoardTypes.h"

enum class BrainMoveResult {
    Found,
    NoEmptyCell,
    OnlyForbiddenCells,  // every empty cell is forbidden to the brain
};

struct BrainMoveRequest {
    int level = 0;
    STC_REGRET last{7, 7, kEmptyCell};   // the last stone placed (level 1 answers it)
    bool brainIsForbiddenBlack = false;  // renju, and the brain plays Black
};

// `board` holds the brain's stones as White (the engines play White) and the
// opponent's as Black, whichever colours the two sides have; it is written
// during the think and is back as it was on return. The first stone on an
// empty board goes to the centre, as in a match.
BrainMoveResult chooseBrainMove(const BrainMoveRequest& request, BoardPtr board, int& x, int& y);
