#include "board/LineMeasure.h"

void SameColorAdder(int x, int y, int colour, bool bBefore, RunList& run, int& count, bool& stop,
                    BoardView board, int* pOpen) {
    const int cell = board[x][y];
    if (cell == colour) {
        ++count;
        run.push_back(stoneTag(x, y));
    } else if (bBefore) {
        count = 0;
        run.clear();
    } else {
        stop = true;
    }
    if (pOpen == nullptr || cell == colour) return;
    if (cell == kEmptyCell) {
        // Before the point the last breaking cell decides the negative end;
        // after it only the cell that ends the run adds one.
        if (*pOpen == 0) {
            *pOpen = 1;
        } else if (stop) {
            ++*pOpen;
        }
    } else if (!stop) {
        *pOpen = 0;
    }
}

void GetSameColor(int x, int y, RunList& run, int colour, int count[kDirections], BoardView board,
                  int* pEnd, bool bSkip, int* pOpen) {
    for (int d = 0; d < kDirections; ++d) {
        count[d] = 0;
        if (pEnd != nullptr) pEnd[d] = 0;
        if (pOpen != nullptr) pOpen[d] = 0;
    }
    for (int d = 0; d < kDirections; ++d) {
        // A five found in an earlier direction ends the measure, so the run
        // list keeps the stones of that five.
        if (run.size() >= 5) break;
        run.clear();
        bool stop = false;
        int open = 0;
        int endOffset = 3;
        for (int k = -4; k <= 4 && !stop; ++k) {
            if (bSkip && k == 0) continue;
            const int px = x + k * kDirDx[d];
            const int py = y + k * kDirDy[d];
            if (!PtInBroad(px, py)) {
                if (k > 0) {
                    endOffset = k - 1;
                    break;
                }
                continue;
            }
            SameColorAdder(px, py, colour, k <= 0, run, count[d], stop, board,
                           pOpen != nullptr ? &open : nullptr);
            if (stop) endOffset = k - 1;
        }
        if (pEnd != nullptr) pEnd[d] = endOffset;
        if (pOpen != nullptr) pOpen[d] = open;
    }
}
