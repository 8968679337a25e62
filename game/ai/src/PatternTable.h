#pragma once
// The pattern table of the strong levels: line shapes around a probed cell,
// each with a value. The table is plain data written once by `initdat` and
// only read afterwards; every think shares it.
//
// Record layout (24 int each, `Row[index]`): cell tests as triples
// (dx, dy, expected grid code) relative to the probed cell, then a triple
// whose first number is kRecordEnd and whose next two numbers are the value
// (a score, a step count, or two step counts); the number in slot kLineSlot
// is the record's line (direction 0..3). No offset is ever kRecordEnd.

#include <cassert>

#include "PatternGrid.h"
#include "ai/AIHighLevel.h"
#include "board/LineMeasure.h"

inline constexpr int kRecordInts = 24;
inline constexpr int kRecordEnd = 20;
inline constexpr int kLineSlot = 20;

// The four parts of the table, in order, and the two views into the first.
inline constexpr int kScoringBegin = 0;
inline constexpr int kScoringEnd = 208;
inline constexpr int kLevelOneBegin = 44;  // open threes of lines 2 and 3 ...
inline constexpr int kEndBegin = 52;       // ... split threes ...
inline constexpr int kLevelOneEnd = 136;   // ... through the ones
inline constexpr int kMoveBegin = kScoringEnd;
inline constexpr int kMoveEnd = kMoveBegin + 4 * 29;
inline constexpr int kPairBegin = kMoveEnd;
inline constexpr int kPairEnd = kPairBegin + 4 * 9;
inline constexpr int kRecordCount = kPairEnd;

extern int Row[kRecordCount][kRecordInts];

// Writes the 21 numbers after `index` into record `index`.
void dat(int index, int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9,
         int v10, int v11, int v12, int v13, int v14, int v15, int v16, int v17, int v18, int v19,
         int v20);

// `initdat` (declared with the engine's entry point) without the think
// guard, for callers that already hold it.
void PatternBuildTable();
bool PatternTableReady();

// The parts of the table, in the order `initdat` writes them.
int initdat1(int index);
int initdat2(int index);
int initdat3(int index);
int initdat4(int index);
int initdat5(int index);
int initdatAdd(int index);

inline int RecordLine(int index) {
    return Row[index][kLineSlot];
}

// The first and second value numbers of a record.
inline int RecordValue(int index, int which) {
    const int* r = Row[index];
    while (r[0] != kRecordEnd) r += 3;
    return r[1 + which];
}

// True when every cell test of the record holds at (x, y) on the working
// grid. The probed cell itself is never read here: every caller hands in an
// empty cell.
inline bool RecordMatches(int index, int x, int y) {
    assert(PtInBroad(x, y) && EXIST[x][y] == Nought);
    for (const int* r = Row[index]; r[0] != kRecordEnd; r += 3) {
        const int cx = x + r[0];
        const int cy = y + r[1];
        if (!PtInBroad(cx, cy) || EXIST[cx][cy] != r[2]) return false;
    }
    return true;
}

struct PatternCell {
    int x;
    int y;
};

// The cell `k` steps along the record's line from (x, y).
PatternCell RecordStep(int index, int x, int y, int k);

// The cell a move record points to from (x, y).
inline PatternCell RecordFollowUp(int index, int x, int y) {
    return RecordStep(index, x, y, RecordValue(index, 0));
}

// A line no record lies on: with it every matching record is off the line.
inline constexpr int kNoLine = -100;

// The first record of [begin, end) that matches at (x, y) on a line other
// than `line`, or -1.
inline int FirstRecordOffLine(int begin, int end, int x, int y, int line) {
    for (int r = begin; r < end; ++r) {
        if (RecordMatches(r, x, y) && RecordLine(r) != line) return r;
    }
    return -1;
}
