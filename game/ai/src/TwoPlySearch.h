#pragma once
// The two-ply search (White then Black) of the level-3 engine, with the
// answers of the full-width search that scores the whole board at every
// leaf, at a fraction of its cost.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

// AlphaBetaMax(alpha, beta, 2, board, best) for a board the caller has
// checked the cancel flag for. Allocates nothing; the board is written during
// the search and restored.
double twoPlySearch(double alpha, double beta, BoardPtr board, AIPoint& best);
