/*
 * Scores a board by adding up what the runs through each stone are worth, positive for White and
 * negative for Black, so a higher total favours White. Separate helpers find the largest entry of
 * one or two rating maps.
 */
#include "ai/ScoreEvaluate.h"

#include <algorithm>

#include "board/LineMeasure.h"

// Indexed as [open][count - 1]: a count of 3 with open 2 adds 2500 for White, and in Black's table
// -10000.
const double kWhiteLeafScore[3][5] = {
    {0, 0, 0, 0, 10000000},
    {1, 25, 500, 2500, 10000000},
    {5, 100, 2500, 50000, 10000000},
};
const double kBlackLeafScore[3][5] = {
    {0, 0, 0, 0, -1000000},
    {-5, -100, -500, -10000, -1000000},
    {-25, -500, -10000, -250000, -1000000},
};

// The cell must hold a stone, since any code other than White's is scored from Black's table.
double GetScore(int x, int y, BoardView board, bool bSkip) {
    const int colour = board[x][y];
    RunList run;
    int count[kDirections];
    int open[kDirections];
    GetSameColor(x, y, run, colour, count, board, nullptr, bSkip, open);
    const double(*table)[5] = colour == kWhiteCell ? kWhiteLeafScore : kBlackLeafScore;
    double score = 0;
    for (int d = 0; d < kDirections; ++d) {
        // Directions after a five keep count 0 and add nothing; a run of six
        // or more (trial stones of the search) scores as a five.
        if (count[d] > 0) score += table[open[d]][std::min(count[d], 5) - 1];
    }
    return score;
}

double ScoreEvaluate(BoardView board, bool bSkip) {
    double total = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) total += GetScore(x, y, board, bSkip);
        }
    }
    return total;
}

void GetMaxValuePos(AIPoint& point, const int values[kBoardSize][kBoardSize]) {
    int bestX = 0;
    int bestY = 0;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            // The strict test keeps the first cell in scan order on ties, and (0, 0) when all
            // entries are equal.
            if (values[x][y] > values[bestX][bestY]) {
                bestX = x;
                bestY = y;
            }
        }
    }
    point.x = static_cast<float>(bestX);
    point.y = static_cast<float>(bestY);
}

void GetMaxValuePosEx(AIPoint& point, const int first[kBoardSize][kBoardSize],
                      const int second[kBoardSize][kBoardSize]) {
    AIPoint a;
    AIPoint b;
    GetMaxValuePos(a, first);
    GetMaxValuePos(b, second);
    const int va = first[static_cast<int>(a.x)][static_cast<int>(a.y)];
    const int vb = second[static_cast<int>(b.x)][static_cast<int>(b.y)];
    // On equal values the first map's cell wins, so the order of the arguments decides ties.
    point = va >= vb ? a : b;
}
