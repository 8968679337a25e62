#pragma once
// The two-ply search as written first: every leaf scores the whole board
// with ScoreEvaluate. The search the game uses must give the same answers.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

bool plainAIHigh(AIPoint& point, int depth, BoardPtr board);
double plainAlphaBetaMax(double alpha, double beta, int depth, BoardPtr board, AIPoint& best);
double plainAlphaBetaMin(double alpha, double beta, int depth, BoardPtr board, AIPoint& best);
