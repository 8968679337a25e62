#pragma once
// The searches written as plainly as possible, for the tests to hold the
// solver against: a plain board, runs counted by walking the lines, every
// empty cell tried. Slow, and independent of ThreatBoard's windows.

#include <vector>

#include "ShortWin.h"
#include "ThreatBoard.h"

namespace reference {

struct Board {
    unsigned char c[kBoardSize][kBoardSize] = {};

    explicit Board(const ThreatBoard& b) {
        for (int cell = 0; cell < kBoardCells; ++cell) c[cellX(cell)][cellY(cell)] = b.at(cell);
    }
    ThreatBoard threats() const { return ThreatBoard(c); }
};

inline int runThrough(const Board& b, int x, int y, int dx, int dy, unsigned char colour) {
    int run = 1;
    for (int sign = -1; sign <= 1; sign += 2) {
        for (int k = 1;; ++k) {
            const int px = x + sign * k * dx;
            const int py = y + sign * k * dy;
            if (px < 0 || px > 14 || py < 0 || py > 14 || b.c[px][py] != colour) break;
            ++run;
        }
    }
    return run;
}

inline bool makesFive(const Board& b, int x, int y, unsigned char colour) {
    static const int d[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& v : d) {
        if (runThrough(b, x, y, v[0], v[1], colour) >= 5) return true;
    }
    return false;
}

inline std::vector<int> fivePoints(const Board& b, unsigned char colour) {
    std::vector<int> out;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            if (b.c[x][y] == kEmptyCell && makesFive(b, x, y, colour)) out.push_back(cellOf(x, y));
        }
    }
    return out;
}

// After Black's move at m, with no Black five-point before it: the new ones
// all lie on the four lines through m, within four cells.
inline std::vector<int> fivePointsNear(const Board& b, int m, unsigned char colour) {
    static const int d[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    std::vector<int> out;
    for (const auto& v : d) {
        for (int k = -4; k <= 4; ++k) {
            const int x = cellX(m) + k * v[0];
            const int y = cellY(m) + k * v[1];
            if (x < 0 || x > 14 || y < 0 || y > 14 || b.c[x][y] != kEmptyCell) continue;
            const int cell = cellOf(x, y);
            bool known = false;
            for (int f : out) known = known || f == cell;
            if (!known && makesFive(b, x, y, colour)) out.push_back(cell);
        }
    }
    return out;
}

inline std::vector<int> empties(const Board& b) {
    std::vector<int> out;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (b.c[cellX(cell)][cellY(cell)] == kEmptyCell) out.push_back(cell);
    }
    return out;
}

inline unsigned char& at(Board& b, int cell) {
    return b.c[cellX(cell)][cellY(cell)];
}

// Black to move: the moves Black may make without losing at once to a White
// five-point (the block, if White has one; every empty cell otherwise).
inline std::vector<int> candidateMoves(const Board& b, bool& lost) {
    const std::vector<int> white = fivePoints(b, kWhiteCell);
    lost = white.size() >= 2;
    return white.size() == 1 ? white : empties(b);
}

// Win by continuous fours within `depth` Black moves.
inline bool vcf(Board& b, int depth) {
    if (!fivePoints(b, kBlackCell).empty()) return depth >= 1;
    bool lost = false;
    const std::vector<int> moves = candidateMoves(b, lost);
    if (depth < 2 || lost) return false;
    for (int m : moves) {
        at(b, m) = kBlackCell;
        const std::vector<int> fives = fivePointsNear(b, m, kBlackCell);
        bool win = fives.size() >= 2;
        if (fives.size() == 1) {
            at(b, fives[0]) = kWhiteCell;
            win = vcf(b, depth - 1);
            at(b, fives[0]) = kEmptyCell;
        }
        at(b, m) = kEmptyCell;
        if (win) return true;
    }
    return false;
}

// Any win within two Black moves.
inline bool withinTwo(Board& b) {
    if (!fivePoints(b, kBlackCell).empty()) return true;
    bool lost = false;
    const std::vector<int> moves = candidateMoves(b, lost);
    if (lost) return false;
    for (int m : moves) {
        at(b, m) = kBlackCell;
        const bool win = fivePointsNear(b, m, kBlackCell).size() >= 2;
        at(b, m) = kEmptyCell;
        if (win) return true;
    }
    return false;
}

// Any win within three Black moves: every Black move against every White
// reply (the two-move test after them is the solver's, checked on its own
// against withinTwo).
inline bool withinThree(Board& b) {
    ThreatBoard start = b.threats();
    if (winsWithinTwo(start)) return true;
    bool lost = false;
    const std::vector<int> moves = candidateMoves(b, lost);
    if (lost) return false;
    for (int m : moves) {
        at(b, m) = kBlackCell;
        bool refuted = false;
        for (int r : empties(b)) {
            at(b, r) = kWhiteCell;
            ThreatBoard after = b.threats();
            refuted = makesFive(b, cellX(r), cellY(r), kWhiteCell) || !winsWithinTwo(after);
            at(b, r) = kEmptyCell;
            if (refuted) break;
        }
        at(b, m) = kEmptyCell;
        if (!refuted) return true;
    }
    return false;
}

}  // namespace reference
