#pragma once
// Level 3 and the fallback of every level: a full-width alpha-beta search that
// maximises for White. Trial stones are written into the board itself and
// removed again; the board is back as it was when a call returns. Every call
// returns 0 at once while g_bExitThread is set.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

constexpr double kAIHighAlpha = -10000000.0;
constexpr double kAIHighBeta = 100000000.0;
constexpr int kAIHighDepth = 2;

// Searches `depth` plies; false (point (-1, -1)) when there is no empty cell.
bool AIHigh(AIPoint& point, int depth, BoardPtr board);

// White to move: the best score in (alpha, beta) and, in `best`, the earliest
// cell in scan order that reaches it.
double AlphaBetaMax(double alpha, double beta, int depth, BoardPtr board, AIPoint& best);
// Black to move: the lowest score.
double AlphaBetaMin(double alpha, double beta, int depth, BoardPtr board, AIPoint& best);
