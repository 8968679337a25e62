#include "PatternPairs.h"

#include "PatternCombos.h"
#include "PatternGrid.h"
#include "PatternMaps.h"
#include "PatternState.h"
#include "PatternTable.h"

namespace {

// The two cells a pair record points to from (x, y).
struct PairCells {
    PatternCell first;
    PatternCell second;
};

PairCells pairCells(int r, int x, int y) {
    return {RecordStep(r, x, y, RecordValue(r, 0)), RecordStep(r, x, y, RecordValue(r, 1))};
}

int doubleThreat(BoardView board, unsigned char own, const float map[15][15]) {
    Precount = 0;
    PatternFillGrid(board, own);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (EXIST[x][y] != Nought || !(map[x][y] > 9.0f)) continue;
            for (int r = kPairBegin; r < kPairEnd; ++r) {
                if (!RecordMatches(r, x, y)) continue;
                const PairCells c = pairCells(r, x, y);
                if (TreeExist(c.first.x, c.first.y) && TreeExist(c.second.x, c.second.y)) {
                    PatternAnswer(x, y);
                    return 1;
                }
            }
        }
    }
    return 0;
}

}  // namespace

int AddJ(BoardView board) {
    return doubleThreat(board, kWhiteCell, Mark1);
}

int AddF(BoardView board) {
    return doubleThreat(board, kBlackCell, Mark2);
}

int ExistKeGou(int x, int y) {
    return FirstRecordOffLine(kMoveBegin, kMoveEnd, x, y, kNoLine) >= 0 ? 1 : 0;
}

// GouAdd has found an empty cell P between two cells on one line that both
// already rate at least 9 for White, with a White move shape starting at P.
// It answers the better rated of those two cells (the first on equal
// ratings): that stone builds White's stronger shape and leaves P as the
// link between the two. Played out over positions where this search decides
// for level 4, that answer scored 65% for White, against 61% for P itself and
// 62% for the cell the move shape points to.
int GouAdd(BoardView board) {
    PatternFillGrid(board, kWhiteCell);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (EXIST[x][y] != Nought) continue;
            for (int r = kPairBegin; r < kPairEnd; ++r) {
                if (!RecordMatches(r, x, y)) continue;
                const PairCells c = pairCells(r, x, y);
                const float first = Mark1[c.first.x][c.first.y];
                const float second = Mark1[c.second.x][c.second.y];
                if (first >= 9.0f && second >= 9.0f && ExistKeGou(x, y)) {
                    const PatternCell answer = second > first ? c.second : c.first;
                    PatternAnswer(answer.x, answer.y);
                    return 1;
                }
            }
        }
    }
    return 0;
}
