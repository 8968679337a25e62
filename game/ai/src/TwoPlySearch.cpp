// How this matches the full-width search exactly.
//
// Black's reply loop of the full search returns alpha as soon as one leaf is
// at or below alpha, and otherwise the lowest leaf, or beta when that is
// lower. White's loop keeps the first cell in scan order whose reply value
// beats alpha. So the full search answers the earliest cell p in scan order
// with the greatest m(p) = min(beta, lowest leaf under p), when that beats
// the starting alpha, and the first empty cell otherwise. Both loops here may
// therefore go in any order: White's tries the likeliest cells first, Black's
// the strongest replies first, and a cell is given up as soon as one reply
// shows it cannot beat the best so far (at or below it; below it for a cell
// earlier in scan order than the best, which would win a tie).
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
    int fiveStones[kBoardCells];  // stones of fives already on the board, once each
    int fiveStoneCount = 0;
    int64_t blackGain[kBoardCells][kDirections];
    int64_t blackGainSum[kBoardCells];
    int64_t whiteGainSum[kBoardCells];
    // Directions (bit d) in which a stone there would make five or more.
    unsigned char blackFive[kBoardCells];
    unsigned char whiteFive[kBoardCells];
    int moveOrder[kBoardCells];
    int replyOrder[kBoardCells];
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
    std::fill(std::begin(s.stamp), std::end(s.stamp), 0u);
    std::fill(std::begin(s.blackGainSum), std::end(s.blackGainSum), 0);
    std::fill(std::begin(s.whiteGainSum), std::end(s.whiteGainSum), 0);
    std::fill(std::begin(s.blackFive), std::end(s.blackFive), 0);
    std::fill(std::begin(s.whiteFive), std::end(s.whiteFive), 0);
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
                const int stone = g.cell[line][i];
                if (linescore::runThrough(cells, len, i) < 5 || s.stamp[stone] != 0) continue;
                s.stamp[stone] = 1;
                s.fiveStones[s.fiveStoneCount++] = stone;
            }
        }
        for (int i = 0; i < len; ++i) {
            if (cells[i] != kEmptyCell) continue;
            const int flat = g.cell[line][i];
            bool five = false;
            s.blackGain[flat][d] = linescore::gainAt(cells, len, i, kBlackCell, &five);
            s.blackGainSum[flat] += s.blackGain[flat][d];
            s.blackFive[flat] |= five ? 1 << d : 0;
            s.whiteGainSum[flat] += linescore::gainAt(cells, len, i, kWhiteCell, &five);
            s.whiteFive[flat] |= five ? 1 << d : 0;
        }
    }
    for (int flat = 0; flat < kBoardCells; ++flat) {
        if (cellAt(s.board, flat) == kEmptyCell) s.empties[s.emptyCount++] = flat;
    }
    s.stampNow = 1;  // stamp 1 marked the stones of the fives above
}

// The four lines through White's trial stone p, with p on the board.
struct LinesThroughP {
    unsigned char cells[kDirections][kBoardSize];
};

void readLinesThrough(SearchState& s, int p, LinesThroughP& lines) {
    const auto& g = geometry();
    for (int d = 0; d < kDirections; ++d) readLine(s.board, g.lineOf[d][p], lines.cells[d]);
}

// Black's gain of q on the board with p, less its gain without p.
int64_t gainChangeByP(SearchState& s, int p, int q, LinesThroughP& lines) {
    const auto& g = geometry();
    int64_t change = 0;
    for (int d = 0; d < kDirections; ++d) {
        const int line = g.lineOf[d][p];
        if (g.lineOf[d][q] != line) continue;
        const int apart = g.posOf[d][q] - g.posOf[d][p];
        if (apart > 8 || apart < -8) continue;
        change +=
            linescore::gainAt(lines.cells[d], g.length[line], g.posOf[d][q], kBlackCell, nullptr) -
            s.blackGain[q][d];
    }
    return change;
}

// The cut-off loss of the stones of the runs of five or more through `flat`
// in the directions of `directions`, each stone once.
int64_t lossOfFivesThrough(SearchState& s, int flat, unsigned directions) {
    const auto& g = geometry();
    unsigned char cells[kBoardSize];
    int64_t loss = 0;
    for (int d = 0; d < kDirections; ++d) {
        if ((directions & (1u << d)) == 0) continue;
        const int line = g.lineOf[d][flat];
        const int len = g.length[line];
        readLine(s.board, line, cells);
        const int pos = g.posOf[d][flat];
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
    // White's p cannot make Black's five longer, nor q White's.
    loss += lossOfFivesThrough(s, p, s.whiteFive[p]);
    loss += lossOfFivesThrough(s, q, s.blackFive[q]);
    cellAt(s.board, q) = kEmptyCell;
    return loss;
}

// Whether White's trial stone p beats the best so far: its reply value
// m(p), left in `value`, above `bestValue` (or equal to it, when `tieWins`).
bool beatsBest(SearchState& s, int p, double bestValue, bool tieWins, double beta, double& value) {
    cellAt(s.board, p) = kWhiteCell;
    LinesThroughP lines;
    readLinesThrough(s, p, lines);
    const int64_t withP = s.baseScore + s.whiteGainSum[p];
    int64_t lowest = kNoLeaf;
    bool refuted = false;
    for (int i = 0; i < s.emptyCount && !refuted; ++i) {
        const int q = s.replyOrder[i];
        if (q == p) continue;
        int64_t leaf = withP + s.blackGainSum[q] + gainChangeByP(s, p, q, lines);
        if (s.baseFive || s.whiteFive[p] || s.blackFive[q]) leaf -= leafCutoff(s, p, q);
        const double v = static_cast<double>(leaf);
        refuted = tieWins ? v < bestValue : v <= bestValue;
        lowest = std::min(lowest, leaf);
    }
    cellAt(s.board, p) = kEmptyCell;
    if (refuted) return false;
    value = lowest == kNoLeaf ? beta : std::min(static_cast<double>(lowest), beta);
    return tieWins ? value >= bestValue : value > bestValue;
}

// White's cells, likeliest first: the value of the cell to both sides.
void orderMoves(SearchState& s) {
    for (int i = 0; i < s.emptyCount; ++i) {
        s.moveOrder[i] = s.empties[i];
        s.replyOrder[i] = s.empties[i];
    }
    std::sort(s.moveOrder, s.moveOrder + s.emptyCount, [&](int a, int b) {
        const int64_t va = s.whiteGainSum[a] - s.blackGainSum[a];
        const int64_t vb = s.whiteGainSum[b] - s.blackGainSum[b];
        return va != vb ? va > vb : a < b;
    });
    std::sort(s.replyOrder, s.replyOrder + s.emptyCount, [&](int a, int b) {
        return s.blackGainSum[a] != s.blackGainSum[b] ? s.blackGainSum[a] < s.blackGainSum[b]
                                                      : a < b;
    });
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
    if (s.emptyCount == 0) return alpha;
    // An empty window: the first cell's reply value always reaches beta.
    if (alpha >= beta) {
        best = pointOf(s.empties[0]);
        return beta;
    }
    orderMoves(s);
    int bestCell = -1;
    double bestValue = alpha;
    for (int i = 0; i < s.emptyCount; ++i) {
        if (g_bExitThread.load(std::memory_order_relaxed)) return 0;
        const int p = s.moveOrder[i];
        // A cell earlier in scan order than the best wins a tie with it.
        const bool tieWins = bestCell >= 0 && p < bestCell;
        double value = 0;
        if (beatsBest(s, p, bestValue, tieWins, beta, value)) {
            bestCell = p;
            bestValue = value;
        }
    }
    if (bestCell < 0) {
        best = pointOf(s.empties[0]);
        return alpha;
    }
    best = pointOf(bestCell);
    return bestValue;
}
