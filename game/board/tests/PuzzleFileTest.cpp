/*
 * Checks the puzzle parser and writer against each other and against hand-computed bytes. A table
 * of intact and damaged files drives one parameterised test: each row's bytes are parsed, the
 * fault and the labels are compared, and a position that loaded must survive being written and
 * parsed again and match the stored cells byte by byte. Separate tests pin the written layout to
 * literal bytes, since a round trip alone would miss an error that reader and writer share, and
 * cover reading from disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>

#include "PuzzleFileFixtures.h"
#include "board/PuzzleFile.h"

namespace {

struct DamagedFile {
    const char* name;
    PuzzleBytes bytes;
    PuzzleFault fault;
    size_t numbered;  // numbered cells expected when the position loads
    // Their labels; empty: 1 to `numbered` in order.
    std::vector<int> labels = {};
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter,
// so a failure shows the row's name instead of a dump of the struct.
void PrintTo(const DamagedFile& c, std::ostream* os) {
    *os << c.name;
}

// Sizes follow the layout: 8 header bytes, 225 cells, the count at 233, pairs of 8 bytes from 237.
// Cutting at 8 + 225 + 4 + 16 leaves two whole pairs under a count of 3; with + 20 the third pair
// is half there. The count 0x20000001 times 8 is 0x100000008, which wraps to 8, exactly the one
// pair present, so only a check without the wrap refuses it. With both dimensions negative, the
// columns are the fault reported.
const DamagedFile kFiles[] = {
    {"Empty", PuzzleBytes(), PuzzleFault::ShortHeader, 0},
    {"SevenBytes", PuzzleBytes().header(15, 15).cut(7), PuzzleFault::ShortHeader, 0},
    {"HeaderOnly", PuzzleBytes().header(15, 15), PuzzleFault::ShortCellBlock, 0},
    {"ZeroColumns", PuzzleBytes().header(0, 15).cells(225), PuzzleFault::BadColumns, 0},
    {"NegativeColumns", PuzzleBytes().header(-1, 15).cells(225), PuzzleFault::BadColumns, 0},
    {"SixteenColumns", PuzzleBytes().header(16, 15).cells(240), PuzzleFault::BadColumns, 0},
    {"MinIntColumns", PuzzleBytes().header(INT_MIN, 15).cells(225), PuzzleFault::BadColumns, 0},
    // Fewer rows would place later columns beyond the block (stride 15).
    {"FourteenRows", PuzzleBytes().header(15, 14).cells(225), PuzzleFault::BadRows, 0},
    {"SixteenRows", PuzzleBytes().header(15, 16).cells(240), PuzzleFault::BadRows, 0},
    {"ZeroRows", PuzzleBytes().header(15, 0).cells(225), PuzzleFault::BadRows, 0},
    {"NegativeRowsAndColumns", PuzzleBytes().header(-15, -15).cells(225), PuzzleFault::BadColumns,
     0},
    {"CellBlockOneShort", PuzzleBytes().header(15, 15).cells(224), PuzzleFault::ShortCellBlock, 0},
    {"PartialBoardShort", PuzzleBytes().header(2, 15).cells(29), PuzzleFault::ShortCellBlock, 0},
    {"CellCodeThree", PuzzleBytes().header(15, 15).cells(225).set(8 + 224, 3),
     PuzzleFault::BadCellCode, 0},
    {"CellCode255", PuzzleBytes().header(15, 15).cells(225).set(8, 255), PuzzleFault::BadCellCode,
     0},
    {"NoNumberedSection", PuzzleBytes().header(15, 15).cells(225), PuzzleFault::None, 0},
    {"PartialBoard", PuzzleBytes().header(3, 15).cells(45).i32(1).pair(14, 14), PuzzleFault::None,
     1},
    {"CountZero", PuzzleBytes().header(15, 15).cells(225).i32(0), PuzzleFault::None, 0},
    {"Whole", wholeBoardPuzzle(), PuzzleFault::None, 3},
    {"TrailingBytesIgnored", wholeBoardPuzzle().raw({9, 9, 9}), PuzzleFault::None, 3},
    {"CountOneByte", PuzzleBytes().header(15, 15).cells(225).raw({1}), PuzzleFault::ShortCount, 0},
    {"CountThreeBytes", PuzzleBytes().header(15, 15).cells(225).raw({1, 0, 0}),
     PuzzleFault::ShortCount, 0},
    {"CountNegative", PuzzleBytes().header(15, 15).cells(225).i32(-1).pair(1, 1),
     PuzzleFault::NegativeCount, 0},
    {"CountMinInt", PuzzleBytes().header(15, 15).cells(225).i32(INT_MIN),
     PuzzleFault::NegativeCount, 0},
    {"CountOneMoreThanPairs", wholeBoardPuzzle().cut(8 + 225 + 4 + 16), PuzzleFault::OversizedCount,
     0},
    {"LastPairHalf", wholeBoardPuzzle().cut(8 + 225 + 4 + 20), PuzzleFault::OversizedCount, 0},
    {"CountMaxInt", PuzzleBytes().header(15, 15).cells(225).i32(INT_MAX).pair(0, 0),
     PuzzleFault::OversizedCount, 0},
    // Large enough that count * 8 wraps in 32 bits.
    {"CountWrapsIn32Bits", PuzzleBytes().header(15, 15).cells(225).i32(0x20000001).pair(0, 0),
     PuzzleFault::OversizedCount, 0},
    // Only the cell off the board loses its number; the others keep theirs.
    {"RowFifteen", PuzzleBytes().header(15, 15).cells(225).i32(2).pair(3, 3).pair(15, 0),
     PuzzleFault::NumberedCellOffBoard, 1},
    {"ColumnNegative", PuzzleBytes().header(15, 15).cells(225).i32(1).pair(0, -1),
     PuzzleFault::NumberedCellOffBoard, 0},
    {"MiddleCellOffBoard",
     PuzzleBytes()
         .header(15, 15)
         .cells(225)
         .i32(4)
         .pair(3, 3)
         .pair(INT_MIN, 2)
         .pair(4, 4)
         .pair(5, 15),
     PuzzleFault::NumberedCellOffBoard,
     2,
     {1, 3}},
};

class DamagedFileTest : public testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedFileTest, OutcomeAndPosition) {
    const DamagedFile& c = GetParam();
    const std::vector<unsigned char>& bytes = c.bytes.bytes();
    const PuzzleLoadResult r = parsePuzzleFile(bytes);
    EXPECT_EQ(r.fault, c.fault) << puzzleFaultText(r.fault);
    // Compared for refused files too, so their rows must expect 0.
    EXPECT_EQ(r.position.numbered.size(), c.numbered);
    std::vector<int> labels = c.labels;
    if (labels.empty()) {
        for (int i = 1; i <= static_cast<int>(c.numbered); ++i) labels.push_back(i);
    }
    // A label is the pair's place in the file, not its place among the survivors: in
    // MiddleCellOffBoard pairs 2 and 4 are off the board, and the rest stay 1 and 3.
    std::vector<int> loadedLabels;
    for (const PuzzleNumberedCell& n : r.position.numbered) loadedLabels.push_back(n.number);
    EXPECT_EQ(loadedLabels, labels);
    if (!r.positionLoaded()) {
        EXPECT_EQ(r.position, PuzzlePosition()) << "a refused file leaves an empty position";
        return;
    }
    // With labels 1 and 3 the second place must stay taken in the written file, or 3 would come
    // back as 2.
    EXPECT_EQ(parsePuzzleFile(writePuzzleFile(r.position)).position, r.position)
        << "what loaded writes back with its numbers in place";
    // Every loaded cell is the stored byte 15 * x + y; columns beyond X stay empty.
    const int columns = r.position.columns;
    for (int x = 0; x < kBoardSize; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            // Cells are stored column by column, 15 bytes each, so x = 2, y = 3 is byte 8 + 33 =
            // 41. The test on x also keeps the index inside the cell block: with 3 columns it ends
            // at byte 53, where the count begins.
            const unsigned char expected = x < columns ? bytes[8 + 15 * x + y] : kEmptyCell;
            ASSERT_EQ(r.position.cells[x][y], expected) << x << "," << y;
        }
    }
}

// The names become part of the test names, so each must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DamagedFileTest, testing::ValuesIn(kFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PuzzleFileTest, WritesTheLayoutItReads) {
    PuzzlePosition p;
    p.cells[0][0] = kBlackCell;
    p.cells[14][14] = kWhiteCell;
    p.cells[1][2] = kBlackCell;
    // Row, column, label, whereas cells is indexed column first: the first entry is the black
    // stone at cells[1][2], the second lies on the empty cells[0][14].
    p.numbered = {{2, 1, 1}, {14, 0, 2}};
    const std::vector<unsigned char> bytes = writePuzzleFile(p);
    // Fatal on a mismatch, because the checks below index and compare up to byte 252.
    ASSERT_EQ(bytes.size(), 8u + 225u + 4u + 16u);
    const std::vector<unsigned char> head = {15, 0, 0, 0, 15, 0, 0, 0};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
    EXPECT_EQ(bytes[8], kBlackCell);
    EXPECT_EQ(bytes[8 + 15 * 1 + 2], kBlackCell);
    EXPECT_EQ(bytes[8 + 224], kWhiteCell);
    // Count, then row before column.
    const std::vector<unsigned char> tail = {2, 0, 0,  0, 2, 0, 0, 0, 1, 0,
                                             0, 0, 14, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.begin() + 233));

    const PuzzleLoadResult back = parsePuzzleFile(bytes);
    EXPECT_EQ(back.fault, PuzzleFault::None);
    EXPECT_EQ(back.position, p);
}

// Without numbered cells even the count is left out: two columns give 8 + 30 = 38 bytes, and
// cells[1][14] is the last of them, at 8 + 15 + 14 = 37.
TEST(PuzzleFileTest, NoNumbersNoSection) {
    PuzzlePosition p;
    p.columns = 2;
    p.cells[1][14] = kBlackCell;
    const std::vector<unsigned char> bytes = writePuzzleFile(p);
    EXPECT_EQ(bytes.size(), 8u + 30u);
    EXPECT_EQ(parsePuzzleFile(bytes).position, p);
}

TEST(PuzzleFileTest, ReadsFromDiskAndReportsAMissingFile) {
    EXPECT_EQ(readPuzzleFile("/nonexistent/challenge/model/primary/1.dat").fault,
              PuzzleFault::MissingFile);
    const std::string path = testing::TempDir() + "puzzle_file_test.dat";
    const std::vector<unsigned char> bytes = wholeBoardPuzzle().bytes();
    {
        // The stream's scope closes before the file is read, which flushes the bytes to disk;
        // otherwise the read could see a short file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    const PuzzleLoadResult r = readPuzzleFile(path);
    // These checks don't end the test on a mismatch, so the temporary file is still removed.
    EXPECT_EQ(r.fault, PuzzleFault::None);
    EXPECT_EQ(r.position, parsePuzzleFile(bytes).position);
    std::remove(path.c_str());
}

}  // namespace
