/*
 * Alpha-beta search in its simplest form, kept as the yardstick for the game's faster one.
 * plainAIHigh starts the Max level, which places White stones; Max and Min then call each other
 * with depth reduced by one until ScoreEvaluate rates the board at depth 0. Stones are placed on
 * the caller's board and removed after each call.
 */
#include "PlainSearch.h"

#include "ai/AIGlobals.h"
#include "ai/AIHigh.h"
#include "ai/ScoreEvaluate.h"

namespace {
AIPoint at(int x, int y) {
    return AIPoint{static_cast<float>(x), static_cast<float>(y)};
}
}  // namespace

bool plainAIHigh(AIPoint& point, int depth, BoardPtr board) {
    plainAlphaBetaMax(kAIHighAlpha, kAIHighBeta, depth, board, point);
    // With no empty cell the point stays at (-1, -1), so x alone tells whether a move was found.
    return point.x != -1.0f;
}

double plainAlphaBetaMax(double alpha, double beta, int depth, BoardPtr board, AIPoint& best) {
    // This test comes before the point is written, so a cancelled search leaves the caller's point
    // as it was.
    if (g_bExitThread) return 0;
    best = at(-1, -1);
    if (depth == 0) return ScoreEvaluate(board, false);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) continue;
            // The first empty cell stands in as the answer, so a point is still returned when no
            // move beats alpha.
            if (best.x == -1.0f && best.y == -1.0f) best = at(x, y);
            board[x][y] = kWhiteCell;
            AIPoint scratch;
            const double v = plainAlphaBetaMin(alpha, beta, depth - 1, board, scratch);
            board[x][y] = kEmptyCell;
            // The result is held to the window: with beta at 5000, a move worth 7000 returns 5000
            // and ends the scan.
            if (v >= beta) {
                best = at(x, y);
                return beta;
            }
            if (v > alpha) {
                alpha = v;
                best = at(x, y);
            }
        }
    }
    return alpha;
}

double plainAlphaBetaMin(double alpha, double beta, int depth, BoardPtr board, AIPoint& best) {
    if (g_bExitThread) return 0;
    best = at(-1, -1);
    if (depth == 0) return ScoreEvaluate(board, false);
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (board[x][y] != kEmptyCell) continue;
            board[x][y] = kBlackCell;
            const double v = plainAlphaBetaMax(alpha, beta, depth - 1, board, best);
            board[x][y] = kEmptyCell;
            // Mirror of the cutoff in Max: White already has alpha elsewhere, so further Black
            // replies cannot matter.
            if (v <= alpha) {
                best = at(x, y);
                return alpha;
            }
            if (v < beta) {
                beta = v;
                best = at(x, y);
            }
        }
    }
    return beta;
}
