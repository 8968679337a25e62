/*
 * Searches moves for both colours by alpha-beta, with White raising alpha and Black lowering beta.
 * AIHigh starts on White's turn; depth two goes to the two-ply search, and other depths alternate
 * AlphaBetaMax and AlphaBetaMin down to the line-based board score. Trial stones go straight onto
 * the caller's board and come off before the next cell is tried.
 */
#include "ai/AIHigh.h"

#include "LineScore.h"
#include "TwoPlySearch.h"
#include "ai/AIGlobals.h"

namespace {

bool cancelled() {
    return g_bExitThread.load(std::memory_order_relaxed);
}

AIPoint cellPoint(int x, int y) {
    return AIPoint{static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

bool AIHigh(AIPoint& point, int depth, BoardPtr board) {
    AlphaBetaMax(kAIHighAlpha, kAIHighBeta, depth, board, point);
    return point.x != -1.0f;
}

// Other depths than two (never used by the game) search move by move with
// the same leaf score.
double AlphaBetaMax(double alpha, double beta, int depth, BoardPtr board, AIPoint& best) {
    // A cancelled search returns before it touches best, and each caller above still takes its own
    // trial stone off.
    if (cancelled()) return 0;
    // From depth four the calls go Max 4, Min 3, then Max 2, which ends here.
    if (depth == 2) return twoPlySearch(alpha, beta, board, best);
    best = AIPoint{-1.0f, -1.0f};
    if (depth <= 0) return static_cast<double>(linescore::boardScore(board));
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) continue;
            // The first empty cell stands in until a score beats alpha, so -1 stays only when no
            // cell is empty.
            if (best.x == -1.0f && best.y == -1.0f) best = cellPoint(x, y);
            board[x][y] = kWhiteCell;
            AIPoint scratch;
            const double v = AlphaBetaMin(alpha, beta, depth - 1, board, scratch);
            board[x][y] = kEmptyCell;
            if (v >= beta) {
                best = cellPoint(x, y);
                return beta;
            }
            if (v > alpha) {
                alpha = v;
                best = cellPoint(x, y);
            }
        }
    }
    return alpha;
}

double AlphaBetaMin(double alpha, double beta, int depth, BoardPtr board, AIPoint& best) {
    if (cancelled()) return 0;
    best = AIPoint{-1.0f, -1.0f};
    if (depth <= 0) return static_cast<double>(linescore::boardScore(board));
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) continue;
            board[x][y] = kBlackCell;
            const double v = AlphaBetaMax(alpha, beta, depth - 1, board, best);
            board[x][y] = kEmptyCell;
            if (v <= alpha) {
                best = cellPoint(x, y);
                return alpha;
            }
            if (v < beta) {
                beta = v;
                best = cellPoint(x, y);
            }
        }
    }
    return beta;
}
