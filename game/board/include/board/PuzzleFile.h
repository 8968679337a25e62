#pragma once
// Puzzle files: a starting position plus the numbered cells of its solution.
//
// Byte layout, every integer 32-bit signed little-endian:
//
//   offset           size    field
//   0                4       X, columns loaded (x = 0 .. X - 1)
//   4                4       Y, rows loaded (y = 0 .. Y - 1)
//   8                X * Y   cells: byte 15 * x + y is cell (x, y), codes 0, 1, 2
//   8 + X*Y          4       K, numbered cells (the section is optional: it is
//                            present when any byte follows the cells)
//   12 + X*Y + 8i    4       row (y) of numbered cell i
//   16 + X*Y + 8i    4       column (x) of numbered cell i
//
// The column stride is 15 whatever Y says, so only Y = 15 describes a block
// whose bytes all lie inside it; X may be 1 to 15 (columns beyond X stay
// empty). Numbered cell i is labelled i + 1.
//
// The bytes are untrusted (an asset may be damaged or replaced). The parser
// never reads outside them and never yields a cell off the board or a code
// other than 0, 1, 2. Damage to the header or the cells loads nothing. A
// damaged count still loads the position, without any numbers (the pairs
// cannot be trusted). A numbered cell off the board loses only its own
// number: the others keep theirs, so no label is ever shifted.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "board/BoardTypes.h"

// One numbered cell, row first as stored.
struct PuzzleNumberedCell {
    int row = 0;
    int column = 0;
    // Its label: its place in the file's list, from 1.
    int number = 0;

    bool operator==(const PuzzleNumberedCell&) const = default;
};

struct PuzzlePosition {
    // [column x][row y], the memory order of the board array.
    std::array<std::array<unsigned char, kBoardSize>, kBoardSize> cells{};
    // X of the file: columns 0 .. columns - 1 were stored.
    int columns = kBoardSize;
    // In file order, numbers ascending (a cell dropped from the file leaves
    // its number out).
    std::vector<PuzzleNumberedCell> numbered;

    bool operator==(const PuzzlePosition&) const = default;
};

// Why a file was refused or loaded without its numbers.
enum class PuzzleFault {
    None,
    // Nothing loaded.
    MissingFile,     // the file could not be read
    ShortHeader,     // fewer than 8 bytes
    BadColumns,      // X outside 1..15
    BadRows,         // Y other than 15
    ShortCellBlock,  // fewer than X * Y bytes of cells
    BadCellCode,     // a cell byte other than 0, 1, 2
    // The position loaded, the numbered cells dropped.
    ShortCount,      // 1 to 3 bytes where the count belongs
    NegativeCount,   // K below 0
    OversizedCount,  // K pairs do not fit in the bytes that follow
    // The position and the other numbered cells loaded.
    NumberedCellOffBoard,  // a row or column outside 0..14
};

struct PuzzleLoadResult {
    PuzzleFault fault = PuzzleFault::None;
    // Meaningful only when positionLoaded(); otherwise an empty board.
    PuzzlePosition position;

    bool positionLoaded() const;
};

// A short English description of `fault` for logs ("" for None).
const char* puzzleFaultText(PuzzleFault fault);

// Parses the whole content of a puzzle file.
PuzzleLoadResult parsePuzzleFile(std::span<const unsigned char> bytes);

// The bytes of `position`: X = position.columns (1..15), Y = 15, and the
// numbered section only when there are numbered cells. Cells and numbered
// cells are written as given, in list order; a number skipped in the list
// is written as a pair off the board, so that it reads back the same.
std::vector<unsigned char> writePuzzleFile(const PuzzlePosition& position);

// Reads and parses a file from disk (tools and tests; the game reads through
// its own file access and calls parsePuzzleFile). MissingFile when it cannot
// be read.
PuzzleLoadResult readPuzzleFile(const std::string& path);
