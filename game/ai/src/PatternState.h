#pragma once
// The search state the pattern engine shares between its stages. It is
// process-wide on purpose: the answer (`wisex`, `wisey`) outlives a think and
// is what a think that decides nothing leaves in place. Only touched under
// PatternThinkGuard.

#include "ai/AIGlobals.h"  // Number: stones on the board when the think started

extern int wisex;
extern int wisey;
extern int Onelineflag;  // line of the shape matched at the previous chain step
extern int Count;        // expansion budget of a combination search
extern int Precount;     // expansions made so far by the running combination search
extern int Win;          // cells over the win threshold in this think
extern int Fail;         // cells over the loss threshold in this think

inline void PatternAnswer(int x, int y) {
    wisex = x;
    wisey = y;
}
