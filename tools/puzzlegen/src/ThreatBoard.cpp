/*
 * Keeps, for every window of five cells in a line, how many stones of each colour it holds, so
 * that threats are found by reading counts instead of scanning the board. place and remove update
 * the cells, counts, hash and stone total together, and the threat queries rely on those staying
 * in step. Searches try a move by placing it and must remove it again. Run lengths are read from
 * the cells, since a window cannot show a line longer than five.
 */
#include "ThreatBoard.h"

#include <cassert>
#include <vector>

#include "board/LineMeasure.h"

namespace {

// Fixed geometry shared by all boards: cells leads from a window to its cells, and through leads
// back from a cell to its windows, which lets place and remove touch only the counts that change.
struct WindowTables {
    std::array<std::array<int, 5>, kWindowCount> cells{};
    // The windows each cell belongs to (at most 4 directions x 5 offsets).
    std::array<std::array<int, 20>, kBoardCells> through{};
    // How many slots of through are in use: a central cell fills all 20, a corner only 3.
    std::array<int, kBoardCells> throughCount{};
    // Zobrist keys, [cell][colour code].
    std::array<std::array<uint64_t, 3>, kBoardCells> keys{};

    WindowTables() {
        int w = 0;
        for (int d = 0; d < kDirections; ++d) {
            for (int x = 0; x < kBoardSize; ++x) {
                for (int y = 0; y < kBoardSize; ++y) {
                    // If the far end is on the board, the cells between are too. Along a row of
                    // 15, starts 0 to 10 pass and 11 to 14 do not.
                    if (!PtInBroad(x + 4 * kDirDx[d], y + 4 * kDirDy[d])) continue;
                    for (int k = 0; k < 5; ++k) {
                        const int cell = cellOf(x + k * kDirDx[d], y + k * kDirDy[d]);
                        cells[w][k] = cell;
                        through[cell][throughCount[cell]++] = w;
                    }
                    ++w;
                }
            }
        }
        assert(w == kWindowCount);
        // A fixed generator: hashes, and so search orders, are the same on
        // every run.
        uint64_t state = 0x9E3779B97F4A7C15ull;
        for (auto& cell : keys) {
            for (auto& key : cell) {
                state += 0x9E3779B97F4A7C15ull;
                uint64_t z = state;
                z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
                z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
                key = z ^ (z >> 31);
            }
        }
    }
};

// Built on first use, so boards made during static initialisation in other files find the tables
// ready.
const WindowTables& tables() {
    static const WindowTables t;
    return t;
}

}  // namespace

const std::array<int, 5>& windowCells(int window) {
    return tables().cells[window];
}

ThreatBoard::ThreatBoard(BoardView board) {
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const unsigned char c = board[cellX(cell)][cellY(cell)];
        if (c != kEmptyCell) place(cell, c);
    }
}

// The cell must be empty: writing over a stone would leave the old colour in the counts and the
// hash.
void ThreatBoard::place(int cell, unsigned char colour) {
    assert(empty(cell) && (colour == kWhiteCell || colour == kBlackCell));
    const WindowTables& t = tables();
    cells_[cellX(cell)][cellY(cell)] = colour;
    for (int i = 0; i < t.throughCount[cell]; ++i) ++counts_[t.through[cell][i]][colour];
    hash_ ^= t.keys[cell][colour];
    ++stones_;
}

void ThreatBoard::remove(int cell) {
    // Read before the cell is cleared, because the counts and the key to undo depend on it. XOR
    // with the same key a second time restores the earlier hash.
    const unsigned char colour = at(cell);
    assert(colour != kEmptyCell);
    const WindowTables& t = tables();
    cells_[cellX(cell)][cellY(cell)] = kEmptyCell;
    for (int i = 0; i < t.throughCount[cell]; ++i) --counts_[t.through[cell][i]][colour];
    hash_ ^= t.keys[cell][colour];
    --stones_;
}

namespace {

void addEmpties(const ThreatBoard& board, int w, CellList& out) {
    for (int cell : windowCells(w)) {
        if (board.empty(cell)) out.add(cell);
    }
}

}  // namespace

// Four stones of one colour and none of the other leave exactly one empty cell, the five-point.
// Only windows through `cell` are examined, so five-points elsewhere are not reported.
void ThreatBoard::fivePointsThrough(int cell, unsigned char colour, CellList& out) const {
    const WindowTables& t = tables();
    for (int i = 0; i < t.throughCount[cell]; ++i) {
        const int w = t.through[cell][i];
        if (counts_[w][colour] == 4 && counts_[w][otherColour(colour)] == 0)
            addEmpties(*this, w, out);
    }
}

void ThreatBoard::fivePointsAfter(int cell, unsigned char colour, CellList& out) {
    place(cell, colour);
    fivePointsThrough(cell, colour, out);
    remove(cell);
}

void blackCandidates(const ThreatBoard& board, const CellList& whiteFives, bool quiet,
                     CellList& out) {
    // One stone cannot fill two five-points, so Black gets no candidates; with a single one,
    // filling it is the only candidate, even when quiet moves are wanted.
    if (whiteFives.size() >= 2) return;
    if (whiteFives.size() == 1) {
        out.add(whiteFives[0]);
    } else if (quiet) {
        for (int cell = 0; cell < kBoardCells; ++cell) {
            if (board.empty(cell)) out.add(cell);
        }
    } else {
        board.fourMoves(kBlackCell, out);
    }
}

void ThreatBoard::fivePoints(unsigned char colour, CellList& out) const {
    for (int w = 0; w < kWindowCount; ++w) {
        if (counts_[w][colour] == 4 && counts_[w][otherColour(colour)] == 0)
            addEmpties(*this, w, out);
    }
}

void ThreatBoard::fourMoves(unsigned char colour, CellList& out) const {
    for (int w = 0; w < kWindowCount; ++w) {
        // Three stones and two empty cells make both empties four moves: X X _ X _ adds the third
        // and the fifth cell. A count of 4 passes too, so five-points are included.
        if (counts_[w][colour] >= 3 && counts_[w][otherColour(colour)] == 0)
            addEmpties(*this, w, out);
    }
}

int ThreatBoard::longestRunThrough(int cell, unsigned char colour) const {
    const int x = cellX(cell);
    const int y = cellY(cell);
    int longest = 0;
    for (int d = 0; d < kDirections; ++d) {
        // Counts `cell` itself without looking at what it holds, which is why fiveThrough checks
        // the colour first. Three stones on one side and one on the other give 1 + 3 + 1 = 5.
        int run = 1;
        for (int sign = -1; sign <= 1; sign += 2) {
            for (int k = 1;; ++k) {
                const int px = x + sign * k * kDirDx[d];
                const int py = y + sign * k * kDirDy[d];
                // The bounds test must come first, as it keeps the array read on the board.
                if (!PtInBroad(px, py) || cells_[px][py] != colour) break;
                ++run;
            }
        }
        if (run > longest) longest = run;
    }
    return longest;
}

// Six or more in a row also counts, for either colour.
bool ThreatBoard::fiveThrough(int cell, unsigned char colour) const {
    return at(cell) == colour && longestRunThrough(cell, colour) >= 5;
}
