/*
 * Looks for combinations of shapes on one side's grid within a limited number of expansions.
 * search starts from the shapes at empty cells and passes each to a middle step; expand follows
 * moving shapes or, once Precount reaches Count, hands over to the end step that sets the answer.
 * Count must be chosen before a search.
 */
#include "PatternCombos.h"

#include <cassert>

#include "PatternGrid.h"
#include "PatternState.h"
#include "PatternTable.h"

namespace {

using Step = int (*)(int x, int y, int line);

void fillForSide(int side, BoardView board) {
    assert(side == 1 || side == 2);
    PatternFillGrid(board, side == 1 ? kWhiteCell : kBlackCell);
}

int search(int side, BoardView board, Step middle) {
    Precount = 0;
    fillForSide(side, board);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (EXIST[x][y] != Nought) continue;
            for (int r = kEndBegin; r < kLevelOneEnd; ++r) {
                if (RecordMatches(r, x, y) && middle(x, y, RecordLine(r))) return 1;
            }
        }
    }
    return 0;
}

// `Precount` only ever counts up to `Count` within one search; >= keeps a
// stray larger value from turning into an unbounded expansion.
int expand(int x, int y, int line, Step middle, Step end) {
    assert(EXIST[x][y] == Nought);
    assert(Precount <= Count);
    if (Precount >= Count) return end(x, y, line);
    // Not taken back on the way out, so Count limits the expansions of a whole search: with Count
    // at 2, the first two calls expand and later ones, in whatever branch, go to the end step.
    ++Precount;
    for (int r = kMoveBegin; r < kMoveEnd; ++r) {
        if (!RecordMatches(r, x, y) || RecordLine(r) == line) continue;
        const PatternCell f = RecordFollowUp(r, x, y);
        if (middle(f.x, f.y, RecordLine(r))) return 1;
    }
    return 0;
}

}  // namespace

int zhuhe(int side, BoardView board) {
    return search(side, board, Middle);
}

int Middle(int x, int y, int line) {
    return expand(x, y, line, Middle, End);
}

int End(int x, int y, int line) {
    if (FirstRecordOffLine(kEndBegin, kLevelOneEnd, x, y, line) < 0) return 0;
    PatternAnswer(x, y);
    return 1;
}

int Gouzhuhe(int side, BoardView board) {
    return search(side, board, Goumiddle);
}

int Goumiddle(int x, int y, int line) {
    return expand(x, y, line, Goumiddle, Gouend);
}

int Gouend(int x, int y, int line) {
    const int r = FirstRecordOffLine(kMoveBegin, kMoveEnd, x, y, line);
    if (r < 0) return 0;
    const PatternCell f = RecordFollowUp(r, x, y);
    PatternAnswer(f.x, f.y);
    return 1;
}

// With Count at 0 this tests one cell through End alone, so Precount must be 0 on entry. A failure
// leaves Count at 1.
int TreeExist(int x, int y) {
    Count = 0;
    if (Middle(x, y, kNoLine)) return 1;
    Count = 1;
    return 0;
}
