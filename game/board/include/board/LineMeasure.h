#pragma once
// The line measure: the run of stones of one colour through a point in each of
// the four directions, with its open ends. The five test, the leaf scores and
// the simple computer levels all rest on it.
//
// Directions, always in this order: 0 (+1, 0), 1 (0, +1), 2 (+1, +1),
// 3 (+1, -1), as steps of (x, y).

#include <array>
#include <cassert>

#include "board/BoardTypes.h"

constexpr int kDirections = 4;
constexpr std::array<int, kDirections> kDirDx = {1, 0, 1, 1};
constexpr std::array<int, kDirections> kDirDy = {0, 1, 1, -1};

// The run list of the line measure: the stone tags of the run counted in the
// current direction. A scan window holds at most nine cells, so it never
// needs the heap (the measure runs inside every think).
class RunList {
  public:
    static constexpr int kCapacity = 9;

    void push_back(int tag) {
        assert(size_ < kCapacity);
        tags_[size_++] = tag;
    }
    void clear() { size_ = 0; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    int operator[](int i) const { return tags_[i]; }
    const int* begin() const { return tags_.data(); }
    const int* end() const { return tags_.data() + size_; }

  private:
    std::array<int, kCapacity> tags_{};
    int size_ = 0;
};

// True when both coordinates are in 0..14.
inline bool PtInBroad(int x, int y) {
    return x >= 0 && x < kBoardSize && y >= 0 && y < kBoardSize;
}

// The per-cell step of the measure for the on-board cell (x, y). bBefore: the
// cell lies at or before the point. pOpen may be null (open ends not wanted).
void SameColorAdder(int x, int y, int colour, bool bBefore, RunList& run, int& count, bool& stop,
                    BoardView board, int* pOpen);

// Measures (x, y) for the cell code `colour`. count is required; pEnd and
// pOpen may be null. bSkip: the point itself is neither counted nor breaks a
// run. The run list must be empty on entry.
void GetSameColor(int x, int y, RunList& run, int colour, int count[kDirections], BoardView board,
                  int* pEnd, bool bSkip, int* pOpen);
