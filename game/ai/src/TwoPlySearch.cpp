// How this matches the full-width search exactly.
//
// Black's reply loop of the full search returns alpha as soon as one leaf is
// at or below alpha, and otherwise the lowest leaf (or beta when lower). That
// depends only on the lowest leaf m(p) under White's trial stone p, so each
// p is rated by m(p) and White's loop below runs as the full search does.
//
// A leaf is the board score after White's p and Black's q. With line values
// (LineScore.h) it is
//   base + white gain of p + black gain of q on the board with p - cut-off,
// and Black's gain of q is the one on the board without p, except on the
// lines through p where q lies within eight cells of p (beyond that no stone
// sees both). The cut-off loss only exists where a leaf holds a five: one on
// the board already, White's five through p, or Black's five through q;
// those leaves are corrected stone by stone.

#include "TwoPlySearch.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "LineScore.h"
#include "ai/AIGlobals.h"

namespace {

using linescore::geometry;
using linescore::kLines;
using linescore::lineValue;
using linescore::readLine;

constexpr int64_t kNoLeaf = std::numeric_limits<int64_t>::max();

struct SearchState {
    BoardPtr board;
    int empties[kBoardCells];
    int emptyCount = 0;
    int64_t baseScore = 0;
    bool baseFive = false;
    int fiveStones[kBoardCells * 2];  // stones of fives already on the board
    int fiveStoneCount = 0;
    int64_t blackGain[kBoardCells][kDirections];
    int64_t blackGainSum[kBoardCells];
    int64_t whiteGainSum[kBoardCells];
    bool blackFive[kBoardCells];
    bool whiteFive[kBoardCells];
    int64_t adjust[kBoardCells];
    int touched[kBoardCells];
    int touchedCount = 0;
    unsigned stamp[kBoardCells];
    unsigned stampNow = 0;
};

unsigned char& cellAt(BoardPtr board, int flat) {
    return board[flat / kBoardSize][flat % kBoardSize];
}

// Line values of the board and the gain of each colour at each empty cell.
void prepare(SearchState& s) {
    const auto& g = geometry();
    unsigned char cells[kBoardSize];
    std::fill(std::begin(s.blackGainSum), std::end(s.blackGainSum), 0);
    std::fill(std::begin(s.whiteGainSum), std::end(s.whiteGainSum), 0);
    std::fill(std::begin(s.blackFive), std::end(s.blackFive), false);
    std::fill(std::begin(s.whiteFive), std::end(s.whiteFive), false);
    for (int line = 0; line < kLines; ++line) {
        const int len = g.length[line];
        const int d = g.direction[line];
        readLine(s.board, line, cells);
        int longest = 0;
        const int64_t value = lineValue(cells, len, &longest);
        s.baseScore += value;
        if (longest >= 5) {
            s.baseFive = true;
            for (int i = 0; i < len; ++i) {
                if (linescore::runThrough(cells, len, i) >= 5)
                    s.fiveStones[s.fiveStoneCount++] = g.cell[line][i];
            }
        }
        for (int i = 0; i < len; ++i) {
            if (cells[i] != kEmptyCell) continue;
            const int flat = g.cell[line][i];
            cells[i] = kBlackCell;
            s.blackGain[flat][d] = lineValue(cells, len) - value;
            s.blackGainSum[flat] += s.blackGain[flat][d];
            s.blackFive[flat] = s.blackFive[flat] || linescore::runThrough(cells, len, i) >= 5;
            cells[i] = kWhiteCell;
            s.whiteGainSum[flat] += lineValue(cells, len) - value;
            s.whiteFive[flat] = s.whiteFive[flat] || linescore::runThrough(cells, len, i) >= 5;
            cells[i] = kEmptyCell;
        }
    }
    for (int flat = 0; flat < kBoardCells; ++flat) {
        if (cellAt(s.board, flat) == kEmptyCell) s.empties[s.emptyCount++] = flat;
        s.adjust[flat] = 0;
        s.stamp[flat] = 0;
    }
}

// Black's gains on the lines through White's trial stone p (already on the
// board), as corrections to the gains without p.
void adjustAround(SearchState& s, int p) {
    const auto& g = geometry();
    unsigned char cells[kBoardSize];
    s.touchedCount = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int line = g.lineOf[d][p];
        const int len = g.length[line];
        const int pos = g.posOf[d][p];
        readLine(s.board, line, cells);
        const int64_t value = lineValue(cells, len);
        const int from = std::max(0, pos - 8);
        const int to = std::min(len - 1, pos + 8);
        for (int i = from; i <= to; ++i) {
            if (cells[i] != kEmptyCell) continue;
            const int q = g.cell[line][i];
            cells[i] = kBlackCell;
            const int64_t gain = lineValue(cells, len) - value;
            cells[i] = kEmptyCell;
            if (s.adjust[q] == 0 && gain != s.blackGain[q][d]) s.touched[s.touchedCount++] = q;
            s.adjust[q] += gain - s.blackGain[q][d];
        }
    }
}

void clearAdjust(SearchState& s) {
    for (int i = 0; i < s.touchedCount; ++i) s.adjust[s.touched[i]] = 0;
}

// Adds the stones of each run of five or more through `flat` once.
int64_t lossOfFivesThrough(SearchState& s, int flat) {
    const auto& g = geometry();
    unsigned char cells[kBoardSize];
    int64_t loss = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int line = g.lineOf[d][flat];
        const int len = g.length[line];
        readLine(s.board, line, cells);
        const int pos = g.posOf[d][flat];
        if (linescore::runThrough(cells, len, pos) < 5) continue;
        int from = pos;
        while (from > 0 && cells[from - 1] == cells[pos]) --from;
        for (int i = from; i < len && cells[i] == cells[pos]; ++i) {
            const int stone = g.cell[line][i];
            if (s.stamp[stone] == s.stampNow) continue;
            s.stamp[stone] = s.stampNow;
            loss += linescore::cutoffLoss(s.board, stone / kBoardSize, stone % kBoardSize);
        }
    }
    return loss;
}

// The cut-off loss of the leaf with p (White) and q (Black) on the board.
int64_t leafCutoff(SearchState& s, int p, int q) {
    ++s.stampNow;
    cellAt(s.board, q) = kBlackCell;
    int64_t loss = 0;
    for (int i = 0; i < s.fiveStoneCount; ++i) {
        const int stone = s.fiveStones[i];
        if (s.stamp[stone] == s.stampNow) continue;
        s.stamp[stone] = s.stampNow;
        loss += linescore::cutoffLoss(s.board, stone / kBoardSize, stone % kBoardSize);
    }
    loss += lossOfFivesThrough(s, p);
    loss += lossOfFivesThrough(s, q);
    cellAt(s.board, q) = kEmptyCell;
    return loss;
}

// The lowest leaf under White's trial stone p (kNoLeaf when p was the last
// empty cell).
int64_t lowestLeaf(SearchState& s, int p) {
    cellAt(s.board, p) = kWhiteCell;
    adjustAround(s, p);
    const int64_t withP = s.baseScore + s.whiteGainSum[p];
    int64_t lowest = kNoLeaf;
    for (int i = 0; i < s.emptyCount; ++i) {
        const int q = s.empties[i];
        if (q == p) continue;
        int64_t leaf = withP + s.blackGainSum[q] + s.adjust[q];
        if (s.baseFive || s.whiteFive[p] || s.blackFive[q]) leaf -= leafCutoff(s, p, q);
        lowest = std::min(lowest, leaf);
    }
    clearAdjust(s);
    cellAt(s.board, p) = kEmptyCell;
    return lowest;
}

AIPoint pointOf(int flat) {
    return AIPoint{static_cast<float>(flat / kBoardSize), static_cast<float>(flat % kBoardSize)};
}

}  // namespace

double twoPlySearch(double alpha, double beta, BoardPtr board, AIPoint& best) {
    SearchState s;  // about 20 KB of stack: nothing comes from the heap
    s.board = board;
    prepare(s);

    best = AIPoint{-1.0f, -1.0f};
    for (int i = 0; i < s.emptyCount; ++i) {
        if (g_bExitThread.load(std::memory_order_relaxed)) return 0;
        const int p = s.empties[i];
        if (best.x == -1.0f && best.y == -1.0f) best = pointOf(p);
        const int64_t lowest = lowestLeaf(s, p);
        // What Black's reply loop of the full search returns for this p.
        double v;
        if (lowest == kNoLeaf) {
            v = beta;
        } else {
            const double leaf = static_cast<double>(lowest);
            v = leaf <= alpha ? alpha : std::min(leaf, beta);
        }
        if (v >= beta) {
            best = pointOf(p);
            return beta;
        }
        if (v > alpha) {
            alpha = v;
            best = pointOf(p);
        }
    }
    return alpha;
}
