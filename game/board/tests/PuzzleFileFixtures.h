#pragma once
// Puzzle file bytes assembled field by field, so a test can damage exactly
// one of them.

#include <cstdint>
#include <vector>

#include "board/PuzzleFile.h"

class PuzzleBytes {
  public:
    PuzzleBytes& i32(int32_t value) {
        const uint32_t v = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<unsigned char>(v >> shift));
        return *this;
    }
    PuzzleBytes& header(int32_t columns, int32_t rows) { return i32(columns).i32(rows); }
    // `count` cell bytes: a few stones, the rest empty.
    PuzzleBytes& cells(int count) {
        for (int i = 0; i < count; ++i)
            bytes_.push_back(static_cast<unsigned char>(i % 7 == 0   ? kBlackCell
                                                        : i % 5 == 0 ? kWhiteCell
                                                                     : kEmptyCell));
        return *this;
    }
    PuzzleBytes& raw(std::vector<unsigned char> more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    PuzzleBytes& pair(int32_t row, int32_t column) { return i32(row).i32(column); }
    PuzzleBytes& set(size_t at, unsigned char value) {
        bytes_.at(at) = value;
        return *this;
    }
    PuzzleBytes& cut(size_t size) {
        bytes_.resize(size);
        return *this;
    }
    const std::vector<unsigned char>& bytes() const { return bytes_; }

  private:
    std::vector<unsigned char> bytes_;
};

// A whole board with a three-cell solution.
inline PuzzleBytes wholeBoardPuzzle() {
    return PuzzleBytes().header(15, 15).cells(225).i32(3).pair(7, 7).pair(8, 7).pair(9, 7);
}
