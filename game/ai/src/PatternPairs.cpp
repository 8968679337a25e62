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

int firstMoveRecordAt(int x, int y) {
    for (int r = kMoveBegin; r < kMoveEnd; ++r) {
        if (RecordMatches(r, x, y)) return r;
    }
    return -1;
}

}  // namespace

int AddJ(BoardView board) {
    return doubleThreat(board, kWhiteCell, Mark1);
}

int AddF(BoardView board) {
    return doubleThreat(board, kBlackCell, Mark2);
}

int ExistKeGou(int x, int y) {
    return firstMoveRecordAt(x, y) >= 0 ? 1 : 0;
}

int g_gouAddPolicy = 0;

int GouAdd(BoardView board) {
    PatternFillGrid(board, kWhiteCell);
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (EXIST[x][y] != Nought) continue;
            for (int r = kPairBegin; r < kPairEnd; ++r) {
                if (!RecordMatches(r, x, y)) continue;
                const PairCells c = pairCells(r, x, y);
                if (!(Mark1[c.first.x][c.first.y] >= 9.0f) ||
                    !(Mark1[c.second.x][c.second.y] >= 9.0f) || !ExistKeGou(x, y)) {
                    continue;
                }
                switch (g_gouAddPolicy) {
                    case 0:
                        PatternAnswer(x, y);
                        break;
                    case 1: {
                        const int m = firstMoveRecordAt(x, y);
                        const PatternCell f = RecordStep(m, x, y, RecordValue(m, 0));
                        PatternAnswer(f.x, f.y);
                        break;
                    }
                    case 2: {
                        const PatternCell b =
                            Mark1[c.second.x][c.second.y] > Mark1[c.first.x][c.first.y] ? c.second
                                                                                        : c.first;
                        PatternAnswer(b.x, b.y);
                        break;
                    }
                    default:
                        PatternBlendAnswer();
                        break;
                }
                return 1;
            }
        }
    }
    return 0;
}
