/*
 * Turns the bytes of a puzzle file into a position and back. The parser checks header, cell block
 * and numbered section in that order, and each check makes the reads and subtractions after it
 * valid. Faults up to the cells return an empty position, while later ones keep the cells and are
 * reported beside them. The writer builds the same layout, and the disk reader only collects the
 * bytes and hands them to the parser.
 */
#include "board/PuzzleFile.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kIntBytes = 4;
constexpr size_t kPairBytes = 8;
// Row and column of the pair that stands for a number without its cell.
constexpr int32_t kSkippedNumber = -1;

// The caller has checked that four bytes are there.
int32_t readInt(std::span<const unsigned char> bytes, size_t at) {
    // Each byte is widened to unsigned before the shift, so a high top byte never shifts into a
    // sign bit. Four bytes of 255 give -1.
    const uint32_t v =
        static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
        static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    return static_cast<int32_t>(v);
}

void appendInt(std::vector<unsigned char>& out, int32_t value) {
    // Shifting the unsigned copy puts the low byte first and writes -1 as four bytes of 255.
    const uint32_t v = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

bool onBoard(int v) {
    return v >= 0 && v < kBoardSize;
}

// The numbered section starting at `at`; None when absent or whole. A cell
// off the board is left out, the others keep their numbers.
PuzzleFault readNumbered(std::span<const unsigned char> bytes, size_t at,
                         std::vector<PuzzleNumberedCell>& numbered) {
    // The caller has checked the cell block, so `at` is at most the size and this cannot wrap.
    const size_t rest = bytes.size() - at;
    if (rest == 0) return PuzzleFault::None;
    if (rest < kIntBytes) return PuzzleFault::ShortCount;
    const int32_t count = readInt(bytes, at);
    // Tested before the unsigned arithmetic below, so a negative count gets its own fault.
    if (count < 0) return PuzzleFault::NegativeCount;
    // Checked before anything is reserved: a damaged count never allocates.
    if (static_cast<uint64_t>(count) * kPairBytes > rest - kIntBytes)
        return PuzzleFault::OversizedCount;
    PuzzleFault fault = PuzzleFault::None;
    std::vector<PuzzleNumberedCell> cells;
    cells.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // With X = 15 the section starts at 233, so the first pair is at 237 and the second at
        // 245.
        const size_t pair = at + kIntBytes + static_cast<size_t>(i) * kPairBytes;
        const PuzzleNumberedCell cell{readInt(bytes, pair), readInt(bytes, pair + kIntBytes),
                                      i + 1};
        // The label comes from i, not from the list size: if the second of three pairs is dropped,
        // labels 1 and 3 remain.
        if (onBoard(cell.row) && onBoard(cell.column)) {
            cells.push_back(cell);
        } else {
            fault = PuzzleFault::NumberedCellOffBoard;
        }
    }
    // Bytes after the last pair are ignored.
    numbered = std::move(cells);
    return fault;
}

}  // namespace

bool PuzzleLoadResult::positionLoaded() const {
    switch (fault) {
        case PuzzleFault::None:
        case PuzzleFault::ShortCount:
        case PuzzleFault::NegativeCount:
        case PuzzleFault::OversizedCount:
        case PuzzleFault::NumberedCellOffBoard:
            return true;
        // A new fault counts as not loaded until it is listed above.
        default:
            return false;
    }
}

const char* puzzleFaultText(PuzzleFault fault) {
    switch (fault) {
        case PuzzleFault::None:
            return "";
        case PuzzleFault::MissingFile:
            return "puzzle file missing or unreadable";
        case PuzzleFault::ShortHeader:
            return "puzzle file shorter than its header";
        case PuzzleFault::BadColumns:
            return "puzzle file column count outside 1..15";
        case PuzzleFault::BadRows:
            return "puzzle file row count is not 15";
        case PuzzleFault::ShortCellBlock:
            return "puzzle file shorter than its cell block";
        case PuzzleFault::BadCellCode:
            return "puzzle file cell code other than 0, 1, 2";
        case PuzzleFault::ShortCount:
            return "puzzle file numbered-cell count cut short; numbers dropped";
        case PuzzleFault::NegativeCount:
            return "puzzle file numbered-cell count negative; numbers dropped";
        case PuzzleFault::OversizedCount:
            return "puzzle file numbered-cell count exceeds the file; numbers dropped";
        case PuzzleFault::NumberedCellOffBoard:
            return "puzzle file numbered cell off the board; its number dropped";
    }
    return "";
}

PuzzleLoadResult parsePuzzleFile(std::span<const unsigned char> bytes) {
    PuzzleLoadResult result;
    if (bytes.size() < kHeaderBytes) {
        result.fault = PuzzleFault::ShortHeader;
        return result;
    }
    const int32_t columns = readInt(bytes, 0);
    const int32_t rows = readInt(bytes, kIntBytes);
    // The range is checked before the cast to size_t, where a negative X would become huge.
    if (columns < 1 || columns > kBoardSize) {
        result.fault = PuzzleFault::BadColumns;
        return result;
    }
    if (rows != kBoardSize) {
        result.fault = PuzzleFault::BadRows;
        return result;
    }
    const size_t cellBytes = static_cast<size_t>(columns) * kBoardSize;
    // The size is at least 8 here, so the subtraction cannot wrap. X = 15 needs 225 bytes.
    if (bytes.size() - kHeaderBytes < cellBytes) {
        result.fault = PuzzleFault::ShortCellBlock;
        return result;
    }
    // Filled apart from the result, so a bad code halfway through still returns an empty board.
    PuzzlePosition position;
    position.columns = columns;
    for (size_t i = 0; i < cellBytes; ++i) {
        const unsigned char code = bytes[kHeaderBytes + i];
        if (code > kBlackCell) {
            result.fault = PuzzleFault::BadCellCode;
            return result;
        }
        position.cells[i / kBoardSize][i % kBoardSize] = code;
    }
    result.fault = readNumbered(bytes, kHeaderBytes + cellBytes, position.numbered);
    result.position = std::move(position);
    return result;
}

std::vector<unsigned char> writePuzzleFile(const PuzzlePosition& position) {
    std::vector<unsigned char> out;
    appendInt(out, position.columns);
    appendInt(out, kBoardSize);
    for (int x = 0; x < position.columns && x < kBoardSize; ++x) {
        out.insert(out.end(), position.cells[x].begin(), position.cells[x].end());
    }
    // Without a count the file ends after the cells, which reads back as no numbers and no fault.
    if (position.numbered.empty()) return out;
    // Pairs are gathered apart because the count goes before them and is known only once the
    // fillers are in.
    std::vector<unsigned char> pairs;
    int32_t count = 0;
    auto appendPair = [&](int32_t row, int32_t column) {
        appendInt(pairs, row);
        appendInt(pairs, column);
        ++count;
    };
    // Needs ascending numbers. For 1 and 3, one filler pair takes place 2 and the count is 3. On
    // reading, the filler is dropped and reported as NumberedCellOffBoard, though the position is
    // the same.
    for (const PuzzleNumberedCell& cell : position.numbered) {
        while (count + 1 < cell.number) appendPair(kSkippedNumber, kSkippedNumber);
        appendPair(cell.row, cell.column);
    }
    appendInt(out, count);
    out.insert(out.end(), pairs.begin(), pairs.end());
    return out;
}

PuzzleLoadResult readPuzzleFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        PuzzleLoadResult missing;
        missing.fault = PuzzleFault::MissingFile;
        return missing;
    }
    // The inner parentheses keep this from being parsed as a function declaration.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    return parsePuzzleFile(bytes);
}
