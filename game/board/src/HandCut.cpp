// The forbidden-move test for Black: double three, double four, four-three
// combinations and overlines, read from eight line counts through the stone.

#include <algorithm>

#include "board/GameGlobals.h"
#include "board/PlayUIBase.h"

namespace {

// Looks at entries from up to but not including to. Entries 0 to 3 are the contiguous counts, 4 to
// 7 the gapped ones.
int countEqual(const HandCutCounts& counts, int from, int to, int value) {
    return static_cast<int>(std::count(counts.begin() + from, counts.begin() + to, value));
}

}  // namespace

// A three blocked at an end was already set to 1 by its scanner, so it does not match here.
bool PlayUIBase::handCut_33(const HandCutCounts& counts) const {
    return countEqual(counts, 0, 8, 3) >= 2;
}

bool PlayUIBase::handCut_44(const HandCutCounts& counts) const {
    return countEqual(counts, 0, 8, 4) >= 2;
}

bool PlayUIBase::handCut_433(const HandCutCounts& counts) const {
    return countEqual(counts, 0, 4, 3) >= 2 && countEqual(counts, 0, 8, 4) >= 1;
}

bool PlayUIBase::handCut_443(const HandCutCounts& counts) const {
    return countEqual(counts, 0, 4, 3) >= 1 && countEqual(counts, 0, 8, 4) >= 2;
}

// The gapped scanners reset six or more stones to 1, so only a contiguous run can exceed 5.
bool PlayUIBase::handCut_long(const HandCutCounts& counts) const {
    return std::any_of(counts.begin(), counts.end(), [](int c) { return c > 5; });
}

// The stone must already be on the board, because the scanners take their colour from the cell at
// (x, y).
bool PlayUIBase::handCut(int x, int y) {
    if (getPlayer() != 1 || !g_bHandCut) return false;
    const int row = y;
    const int col = x;
    HandCutCounts counts;
    // The 1 is the new stone itself; the scanners add its neighbours.
    counts.fill(1);
    cmpHorizonDir(row, col, counts[0]);
    cmpVerticalDir(row, col, counts[1]);
    cmpOppSkewDirect(row, col, counts[2]);
    cmpSkewDirect(row, col, counts[3]);

    for (int i = 0; i < 4; ++i) {
        int& count = counts[4 + i];
        // Both start at 0 for each line, since a scanner steps over no empty cell on a side whose
        // gap is already set.
        int gapForward = 0;
        int gapBackward = 0;
        switch (i) {
            case 0:
                cmpHorizonNoneDir(row, col, count, gapForward, gapBackward);
                break;
            case 1:
                cmpVerticalNoneDir(row, col, count, gapForward, gapBackward);
                break;
            case 2:
                cmpOppSkewNoneDirect(row, col, count, gapForward, gapBackward);
                break;
            default:
                cmpSkewNoneDirect(row, col, count, gapForward, gapBackward);
                break;
        }
        // Five own stones with a gap on each side: filling either gap is five.
        if (count == 5 && gapForward != 0 && gapBackward != 0) return true;
    }
    // A contiguous five by itself matches none of these tests.
    return handCut_33(counts) || handCut_44(counts) || handCut_433(counts) || handCut_443(counts) ||
           handCut_long(counts);
}
