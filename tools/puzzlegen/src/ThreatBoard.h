#pragma once
// A board that keeps, for every line of five cells (a "window"), how many
// stones of each colour it holds, so that fives, fours and their cells are
// read from counts instead of scans. The solver's searches place and remove
// stones on it millions of times.
//
// Cells are flat indices x * 15 + y, the memory order of the board array,
// so cells() can be handed to the rule functions as a board.
//
// Superset rules: a five is five or more in a row (the rule-off game, where
// an overline wins too). A "five-point" of a colour is an empty cell that
// would complete a window of that colour; a "four" is a move that leaves at
// least one five-point behind.

#include <array>
#include <cstdint>

#include "board/BoardTypes.h"

constexpr int kWindowCount = 572;

// A set of distinct cells, small enough to live on the stack of a search.
class CellList {
  public:
    void add(int cell) {
        for (int i = 0; i < size_; ++i) {
            if (cells_[i] == cell) return;
        }
        cells_[size_++] = cell;
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](int i) const { return cells_[i]; }
    bool contains(int cell) const {
        for (int i = 0; i < size_; ++i) {
            if (cells_[i] == cell) return true;
        }
        return false;
    }
    const int* begin() const { return cells_.data(); }
    const int* end() const { return cells_.data() + size_; }

  private:
    std::array<int, kBoardCells> cells_{};
    int size_ = 0;
};

constexpr int cellOf(int x, int y) {
    return x * kBoardSize + y;
}
constexpr int cellX(int cell) {
    return cell / kBoardSize;
}
constexpr int cellY(int cell) {
    return cell % kBoardSize;
}
constexpr unsigned char otherColour(unsigned char colour) {
    return colour == kBlackCell ? kWhiteCell : kBlackCell;
}

class ThreatBoard {
  public:
    ThreatBoard() = default;
    explicit ThreatBoard(BoardView board);

    unsigned char at(int cell) const { return cells_[cellX(cell)][cellY(cell)]; }
    bool empty(int cell) const { return at(cell) == kEmptyCell; }
    BoardView cells() const { return cells_; }
    uint64_t hash() const { return hash_; }
    int stones() const { return stones_; }

    void place(int cell, unsigned char colour);
    void remove(int cell);

    // Five-points of `colour` in the windows through `cell`.
    void fivePointsThrough(int cell, unsigned char colour, CellList& out) const;
    // The five-points a stone of `colour` on the empty `cell` would add (the
    // stone is taken back).
    void fivePointsAfter(int cell, unsigned char colour, CellList& out);
    // Every five-point of `colour`.
    void fivePoints(unsigned char colour, CellList& out) const;
    // Every empty cell where a stone of `colour` makes a four (or a five).
    void fourMoves(unsigned char colour, CellList& out) const;
    // True when `colour` has five or more in a row through the stone at `cell`.
    bool fiveThrough(int cell, unsigned char colour) const;
    // The longest run of `colour` through `cell` if a stone of it stood there.
    int longestRunThrough(int cell, unsigned char colour) const;

  private:
    unsigned char cells_[kBoardSize][kBoardSize] = {};
    // [window][colour code]; index 0 unused.
    std::array<std::array<uint8_t, 3>, kWindowCount> counts_{};
    uint64_t hash_ = 0;
    int stones_ = 0;
};

// Black to move against White's five-points `whiteFives`: the block when
// White has one, otherwise every Black four, or with `quiet` every empty
// cell. Nothing when White has two (Black cannot stop both).
void blackCandidates(const ThreatBoard& board, const CellList& whiteFives, bool quiet,
                     CellList& out);

// The five cells of window w.
const std::array<int, 5>& windowCells(int window);
