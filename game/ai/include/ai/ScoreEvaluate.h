#pragma once
// Leaf scores of the search and the pick of the best cell from value tables.
// Scores are from White's side: White's lines add, Black's subtract.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

// Leaf score tables, [open ends 0..2][run length 1..5 - 1].
extern const double kWhiteLeafScore[3][5];
extern const double kBlackLeafScore[3][5];

// The leaf score of the stone at (x, y). Runs longer than five score as five.
double GetScore(int x, int y, BoardView board, bool bSkip);
// The sum of GetScore over every occupied cell, in scan order.
double ScoreEvaluate(BoardView board, bool bSkip);

// The cell with the largest value; ties keep the earlier cell in scan order,
// and an all-zero table gives (0, 0).
void GetMaxValuePos(AIPoint& point, const int values[kBoardSize][kBoardSize]);
// The better of the best cells of two tables; the first wins ties.
void GetMaxValuePosEx(AIPoint& point, const int first[kBoardSize][kBoardSize],
                      const int second[kBoardSize][kBoardSize]);
