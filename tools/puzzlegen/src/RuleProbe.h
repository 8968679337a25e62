#pragma once
// The game's own forbidden-move test and line measure, asked about a board
// of ours. The forbidden-move test reads the process-wide board, so the probe lends it: it
// saves that board and the rule switch when made and puts both back when
// destroyed. One thread at a time.

#include "ThreatBoard.h"
#include "board/PlayUIBase.h"

// The longest line a stone of `colour` on the empty `cell` would make, as
// the game's line measure (and so its five test) counts it.
int measuredRun(ThreatBoard& board, int cell, unsigned char colour);

class RuleProbe : private PlayUIBase {
  public:
    RuleProbe();
    ~RuleProbe() override;

    // Whether Black may play the empty `cell` with the forbidden rule on,
    // asked as the match controller asks: the candidate is written, tested
    // and cleared.
    bool blackMayPlay(const ThreatBoard& board, int cell);

  private:
    void lend(const ThreatBoard& board);

    unsigned char savedBoard_[kBoardSize][kBoardSize];
    bool savedHandCut_;
};
