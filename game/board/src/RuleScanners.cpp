// The eight line scanners of the forbidden-move test. Each walks its line
// forward and backward from the new stone; only the length of the run and the
// cells just beyond its two end stones matter, so the walk keeps those
// instead of a list of cells.

#include "board/LineMeasure.h"
#include "board/PlayUIBase.h"

namespace {

// A cell of the line (row, col) + d * (drow, dcol), as the scanners see it.
struct LineWalk {
    int row, col, drow, dcol;

    bool onBoard(int d) const { return PtInBroad(col + d * dcol, row + d * drow); }
    unsigned char at(int d) const {
        return PlayUIBase::m_iPositionPiece[col + d * dcol][row + d * drow];
    }
    bool isOther(int d, unsigned char own) const {
        return onBoard(d) && at(d) != own && at(d) != kEmptyCell;
    }
    bool isEmpty(int d) const { return onBoard(d) && at(d) == kEmptyCell; }
};

// Stones of `own` from the new stone outward on one side (sign +1 or -1).
int contiguousRun(const LineWalk& line, int sign, unsigned char own) {
    int d = 1;
    while (line.onBoard(sign * d) && line.at(sign * d) == own) ++d;
    return d - 1;
}

void scanContiguous(int row, int col, int drow, int dcol, int& count) {
    const LineWalk line{row, col, drow, dcol};
    const unsigned char own = line.at(0);
    const int forward = contiguousRun(line, +1, own);
    const int backward = contiguousRun(line, -1, own);
    count += forward + backward;
    // Only an open three (both extending cells empty) counts as three.
    if (forward + backward + 1 == 3 && (!line.isEmpty(forward + 1) || !line.isEmpty(-backward - 1)))
        count = 1;
}

// Walks one side, stepping over at most one empty cell (at distance 1 to 3,
// with a stone of `own` right after it). Returns the distance of the
// outermost stone found (0: none); adds the stones to `stones`.
int gappedRun(const LineWalk& line, int sign, unsigned char own, int& stones, int& gap) {
    int outermost = 0;
    for (int d = 1;; ++d) {
        const int at = sign * d;
        if (!line.onBoard(at)) break;
        const unsigned char cell = line.at(at);
        if (cell == own) {
            ++stones;
            outermost = d;
            continue;
        }
        if (cell != kEmptyCell) break;
        const int next = sign * (d + 1);
        if (gap != 0 || d > 3 || !line.onBoard(next) || line.at(next) != own) break;
        gap = 1;
    }
    return outermost;
}

void scanGapped(int row, int col, int drow, int dcol, int& count, int& gapForward,
                int& gapBackward) {
    const LineWalk line{row, col, drow, dcol};
    const unsigned char own = line.at(0);
    int found = 0;
    const int forwardEnd = gappedRun(line, +1, own, found, gapForward);
    const int backwardEnd = gappedRun(line, -1, own, found, gapBackward);
    count += found;
    const int stones = found + 1;
    const bool both = gapForward != 0 && gapBackward != 0;
    const bool either = gapForward != 0 || gapBackward != 0;
    if (count <= 2) count = 1;
    // A line without a gap is the contiguous scanner's business.
    if (!either) count = 1;
    if (both && count == 3) count = 1;
    if (stones == 3) {
        const auto blocked = [&](int d) { return !line.onBoard(d) || line.isOther(d, own); };
        if (blocked(forwardEnd + 1) || blocked(-backwardEnd - 1)) count = 1;
    } else if (stones == 4) {
        if (both) count = 1;
    } else if (stones >= 6) {
        if (either) count = 1;
    }
}

}  // namespace

void PlayUIBase::cmpHorizonDir(int row, int col, int& count) {
    scanContiguous(row, col, 0, 1, count);
}
void PlayUIBase::cmpVerticalDir(int row, int col, int& count) {
    scanContiguous(row, col, 1, 0, count);
}
void PlayUIBase::cmpOppSkewDirect(int row, int col, int& count) {
    scanContiguous(row, col, 1, 1, count);
}
void PlayUIBase::cmpSkewDirect(int row, int col, int& count) {
    scanContiguous(row, col, 1, -1, count);
}

void PlayUIBase::cmpHorizonNoneDir(int row, int col, int& count, int& gapForward,
                                   int& gapBackward) {
    scanGapped(row, col, 0, 1, count, gapForward, gapBackward);
}
void PlayUIBase::cmpVerticalNoneDir(int row, int col, int& count, int& gapForward,
                                    int& gapBackward) {
    scanGapped(row, col, 1, 0, count, gapForward, gapBackward);
}
void PlayUIBase::cmpOppSkewNoneDirect(int row, int col, int& count, int& gapForward,
                                      int& gapBackward) {
    scanGapped(row, col, 1, 1, count, gapForward, gapBackward);
}
void PlayUIBase::cmpSkewNoneDirect(int row, int col, int& count, int& gapForward,
                                   int& gapBackward) {
    scanGapped(row, col, 1, -1, count, gapForward, gapBackward);
}
