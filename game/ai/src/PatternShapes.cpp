// The shapes of the pattern table, written as strings laid along a line:
// '+' is the probed cell, 'X' a stone of the examined side, 'O' a stone of the
// other side, '.' an empty cell; cells outside the string are not tested.

#include <cassert>
#include <span>
#include <string_view>

#include "PatternTable.h"

namespace {

using Shapes = std::span<const char* const>;

int gridCode(char c) {
    switch (c) {
        case 'X':
            return Black;
        case 'O':
            return White;
        default:
            assert(c == '.' || c == '+');
            return Nought;
    }
}

// One record for `shape` laid along `line`. `testProbe` also tests that the
// probed cell itself is empty.
int writeShape(int index, std::string_view shape, int line, int v1, int v2,
               bool testProbe = false) {
    int n[21] = {};
    const int probe = static_cast<int>(shape.find('+'));
    assert(probe >= 0);
    int at = 0;
    for (int i = 0; i < static_cast<int>(shape.size()); ++i) {
        if (i == probe && !testProbe) continue;
        const int off = i - probe;
        n[at++] = off * kDirDx[line];
        n[at++] = off * kDirDy[line];
        n[at++] = gridCode(shape[i]);
    }
    n[at++] = kRecordEnd;
    n[at++] = v1;
    n[at++] = v2;
    assert(at <= kLineSlot);
    n[kLineSlot] = line;
    dat(index, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12],
        n[13], n[14], n[15], n[16], n[17], n[18], n[19], n[20]);
    return index + 1;
}

int writeShapes(int index, Shapes shapes, int line, int score, bool reversed = false) {
    const int count = static_cast<int>(shapes.size());
    for (int i = 0; i < count; ++i) {
        index = writeShape(index, shapes[reversed ? count - 1 - i : i], line, score, 0);
    }
    return index;
}

enum class Line3 { Same, Reversed };

// A scoring group: lines 0, 1, 2 and 3 in turn; line 3 lists the shapes in
// reverse order for the groups that say so.
int writeGroup(int index, int score, Shapes shapes, Line3 line3) {
    for (int line = 0; line < 3; ++line) index = writeShapes(index, shapes, line, score);
    return writeShapes(index, shapes, 3, score, line3 == Line3::Reversed);
}

constexpr const char* kFive[] = {"+XXXX", "XXXX+", "X+XXX", "XXX+X", "XX+XX"};
constexpr const char* kOpenFour[] = {".+XXX.", ".X+XX.", ".XX+X.", ".XXX+."};
constexpr const char* kOpenThree[] = {".+XX..", ".X+X..", ".XX+..", ".XX.+."};
constexpr const char* kSplitThree[] = {".X+.X.", ".X.+X.", "X..X+", "+X..X"};
constexpr const char* kFourLeftOpen[] = {".+XXX", ".X+XX", ".XX+X", ".XXX+"};
constexpr const char* kFourRightOpen[] = {"+XXX.", "X+XX.", "XX+X.", "XXX+."};
constexpr const char* kSplitFour0[] = {"XX+.X", "XX.+X", "X.+XX", "X+.XX"};
constexpr const char* kSplitFour12[] = {"X+.XX", "X.+XX", "XX+.X", "XX.+X"};
constexpr const char* kSplitFour3[] = {"XX.+X", "XX+.X", "X.+XX", "X+.XX"};
constexpr const char* kTwo[] = {"+XX", "XX+", "X+X"};
constexpr const char* kOne[] = {"+X", "X+"};
constexpr const char* kMinor[] = {".+X..",  ".X+..",  ".+.X.",  ".X.+.",  "..+XXO", ".+.XXO",
                                  "..X+XO", ".X.+XO", ".X+.XO", "OXX+..", "OXX.+.", "OX+X..",
                                  "OX+.X.", "OX.+X.", "..+X.",  "..X+.",  ".+..X.", ".X..+."};

struct MoveShape {
    const char* shape;
    int k;
};

constexpr MoveShape kMoves[29] = {
    {".+X..", 2},   {".X.+.", 1},   {"..+X.", -1},  {"..X+.", -2},  {".+.X.", 1},  {".+.X.", 1},
    {".X.+.", -1},  {".X.+.", 1},   {".+.XXO", 1},  {"..+XXO", -1}, {".+.XXO", 1}, {".+.XXO", -1},
    {"..X+XO", -2}, {"..X+XO", -3}, {".X.+XO", -1}, {".X.+XO", -3}, {".X+.XO", 1}, {".X+.XO", -2},
    {"OXX+..", 1},  {"OXX+..", 2},  {"OXX.+.", -1}, {"OXX+..", 2},  {"OX+X..", 2}, {"OX+X..", 3},
    {"OX+.X.", 1},  {"OX+.X.", 3},  {"OX.+X.", -1}, {"OX.+X.", 2},  {".X.+X.", 2},
};

struct PairShape {
    const char* shape;
    int k1;
    int k2;
    bool testProbe;
};

constexpr PairShape kPairs[9] = {
    {"..+..", 1, -1, true},   {"...+.", -1, -2, true},  {".+...", 1, 2, true},
    {"..+.XO", -1, 1, false}, {"OX.+..", 1, -1, false}, {"..+...", -1, 2, false},
    {"...+..", -2, 1, false}, {".+..XO", 1, 2, false},  {"OX..+.", -1, -2, false},
};

}  // namespace

// Fives and open fours.
int initdat1(int index) {
    index = writeGroup(index, 2000, kFive, Line3::Same);
    return writeGroup(index, 200, kOpenFour, Line3::Reversed);
}

// Threes, open and split.
int initdat2(int index) {
    index = writeGroup(index, 15, kOpenThree, Line3::Reversed);
    return writeGroup(index, 15, kSplitThree, Line3::Same);
}

// Fours with one open end, and split fours (whose order differs per line).
int initdat3(int index) {
    index = writeGroup(index, 20, kFourLeftOpen, Line3::Reversed);
    index = writeGroup(index, 20, kFourRightOpen, Line3::Reversed);
    index = writeShapes(index, kSplitFour0, 0, 20);
    index = writeShapes(index, kSplitFour12, 1, 20);
    index = writeShapes(index, kSplitFour12, 2, 20);
    return writeShapes(index, kSplitFour3, 3, 20);
}

// Twos, ones and the minor shapes.
int initdat4(int index) {
    index = writeGroup(index, 2, kTwo, Line3::Same);
    index = writeGroup(index, 1, kOne, Line3::Same);
    return writeGroup(index, 1, kMinor, Line3::Same);
}

// Move records: the same list on every line.
int initdat5(int index) {
    for (int line = 0; line < 4; ++line) {
        for (const MoveShape& m : kMoves) index = writeShape(index, m.shape, line, m.k, 0);
    }
    return index;
}

// Pair records: each shape on every line.
int initdatAdd(int index) {
    for (const PairShape& p : kPairs) {
        for (int line = 0; line < 4; ++line) {
            index = writeShape(index, p.shape, line, p.k1, p.k2, p.testProbe);
        }
    }
    return index;
}
