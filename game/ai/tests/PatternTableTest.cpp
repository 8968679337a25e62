// The pattern table read back as shapes: each part in its place, line 3
// reversed where the groups say so, follow-up cells inside their shapes.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "PatternTable.h"
#include "PatternTestSupport.h"

namespace {

struct Decoded {
    std::string shape;  // '+' probed cell ('_' when it is tested empty too)
    int line;
    int v1;
    int v2;
};

int alongLine(int line, int dx, int dy) {
    return line == 1 ? dy : dx;
}

Decoded decode(int index) {
    const int line = RecordLine(index);
    std::map<int, char> cells;
    cells[0] = '+';
    const int* r = Row[index];
    for (; r[0] != kRecordEnd; r += 3) {
        const int off = alongLine(line, r[0], r[1]);
        // Every test lies on the record's own line.
        EXPECT_EQ(r[0], off * kDirDx[line]) << index;
        EXPECT_EQ(r[1], off * kDirDy[line]) << index;
        cells[off] = off == 0 ? '_' : r[2] == Black ? 'X' : r[2] == White ? 'O' : '.';
    }
    std::string shape;
    for (int off = cells.begin()->first; off <= cells.rbegin()->first; ++off) {
        EXPECT_TRUE(cells.count(off)) << "hole in record " << index;
        shape += cells.count(off) ? cells[off] : '?';
    }
    return {shape, line, r[1], r[2]};
}

using PatternTableTest = PatternEngineTest;

TEST_F(PatternTableTest, RecordsReadBackAsTheirShapes) {
    struct Case {
        int index;
        const char* shape;
        int line;
        int v1;
        int v2;
    };
    const Case cases[] = {
        {0, "+XXXX", 0, 2000, 0},   // five, first
        {15, "+XXXX", 3, 2000, 0},  // five, line 3 in the same order
        {19, "XX+XX", 3, 2000, 0},
        {20, ".+XXX.", 0, 200, 0},  // open four
        {32, ".XXX+.", 3, 200, 0},  // open four, line 3 reversed
        {35, ".+XXX.", 3, 200, 0},
        {36, ".+XX..", 0, 15, 0},  // open three
        {44, ".+XX..", 2, 15, 0},  // first level-one record
        {48, ".XX.+.", 3, 15, 0},  // open three, line 3 reversed
        {52, ".X+.X.", 0, 15, 0},  // split three: first end record
        {67, "+X..X", 3, 15, 0},
        {68, ".+XXX", 0, 20, 0},  // four, left end open
        {80, ".XXX+", 3, 20, 0},  // ... line 3 reversed
        {84, "+XXX.", 0, 20, 0},  // four, right end open
        {96, "XXX+.", 3, 20, 0},
        {100, "XX+.X", 0, 20, 0},  // split four, line 0 order
        {104, "X+.XX", 1, 20, 0},  // lines 1 and 2 order
        {108, "X+.XX", 2, 20, 0},
        {112, "XX.+X", 3, 20, 0},  // line 3 order
        {115, "X+.XX", 3, 20, 0},
        {116, "+XX", 0, 2, 0},  // two
        {127, "X+X", 3, 2, 0},
        {128, "+X", 0, 1, 0},     // one
        {135, "X+", 3, 1, 0},     // last level-one and end record
        {136, ".+X..", 0, 1, 0},  // minor shapes
        {140, "..+XXO", 0, 1, 0},
        {207, ".X..+.", 3, 1, 0},
        {kMoveBegin, ".+X..", 0, 2, 0},  // move records, line 0
        {kMoveBegin + 11, ".+.XXO", 0, -1, 0},
        {kMoveBegin + 28, ".X.+X.", 0, 2, 0},
        {kMoveBegin + 29, ".+X..", 1, 2, 0},
        {kMoveEnd - 1, ".X.+X.", 3, 2, 0},
        {kPairBegin, ".._..", 0, 1, -1},  // pair records: the probe tested too
        {kPairBegin + 3, ".._..", 3, 1, -1},
        {kPairBegin + 8, "._...", 0, 1, 2},
        {kPairBegin + 12, "..+.XO", 0, -1, 1},
        {kPairEnd - 1, "OX..+.", 3, -1, -2},
    };
    for (const Case& c : cases) {
        const Decoded d = decode(c.index);
        EXPECT_EQ(d.shape, c.shape) << "record " << c.index;
        EXPECT_EQ(d.line, c.line) << "record " << c.index;
        EXPECT_EQ(d.v1, c.v1) << "record " << c.index;
        EXPECT_EQ(d.v2, c.v2) << "record " << c.index;
    }
}

TEST_F(PatternTableTest, EveryPartRunsThroughTheLinesInItsOwnOrder) {
    // Scoring groups and move records go line by line; pair records go
    // shape by shape, each on the four lines.
    EXPECT_EQ(decode(kLevelOneBegin - 1).line, 1);
    for (int i = 0; i < 29; ++i) {
        for (int line = 0; line < 4; ++line) {
            const Decoded d = decode(kMoveBegin + line * 29 + i);
            EXPECT_EQ(d.line, line);
            EXPECT_EQ(d.shape, decode(kMoveBegin + i).shape);
            EXPECT_EQ(d.v1, decode(kMoveBegin + i).v1);
        }
    }
    for (int r = kPairBegin; r < kPairEnd; ++r) EXPECT_EQ(decode(r).line, (r - kPairBegin) % 4);
}

TEST_F(PatternTableTest, FollowUpCellsAreEmptyCellsOfTheirShape) {
    auto emptyAt = [](int r, int k) {
        const Decoded d = decode(r);
        const int probe = static_cast<int>(d.shape.find_first_of("+_"));
        const int at = probe + k;
        return k != 0 && at >= 0 && at < static_cast<int>(d.shape.size()) && d.shape[at] == '.';
    };
    for (int r = kMoveBegin; r < kMoveEnd; ++r) EXPECT_TRUE(emptyAt(r, decode(r).v1)) << r;
    for (int r = kPairBegin; r < kPairEnd; ++r) {
        EXPECT_TRUE(emptyAt(r, decode(r).v1)) << r;
        EXPECT_TRUE(emptyAt(r, decode(r).v2)) << r;
    }
}

TEST_F(PatternTableTest, BuildingAgainWritesTheSameTable) {
    static int before[kRecordCount][kRecordInts];
    std::memcpy(before, Row, sizeof Row);
    initdat();
    EXPECT_EQ(std::memcmp(before, Row, sizeof Row), 0);
    EXPECT_TRUE(PatternTableReady());
}

}  // namespace
