/*
 * Turns the matching scoring records into one rating per empty cell for each colour, then mixes
 * the two maps and picks cells from them. The maps are shared globals, so PatternComputeMaps has
 * to run before the mix and the blend, and the table must be built before that.
 */
#include "PatternMaps.h"

#include "PatternGrid.h"
#include "PatternState.h"
#include "PatternTable.h"
#include "ai/Random.h"

float Mark[15][15];
float Mark1[15][15];
float Mark2[15][15];

namespace {

void rateGrid(float map[15][15]) {
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            int score = 0;
            // An occupied cell keeps score 0 and is not probed, because RecordMatches asserts an
            // empty cell.
            if (EXIST[x][y] == Nought) {
                for (int r = kScoringBegin; r < kScoringEnd; ++r) {
                    if (RecordMatches(r, x, y)) score += RecordValue(r, 0);
                }
            }
            map[x][y] = static_cast<float>(score);
        }
    }
}

}  // namespace

void PatternComputeMaps(BoardView board) {
    PatternFillGrid(board, kBlackCell);
    rateGrid(Mark2);
    PatternFillGrid(board, kWhiteCell);
    rateGrid(Mark1);
}

void PatternCrossMix() {
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            // The order matters: from 10 and 20, Mark1 becomes 14 and Mark2 then becomes 21.4.
            Mark1[x][y] = static_cast<float>(double{Mark1[x][y]} + 0.2 * double{Mark2[x][y]});
            Mark2[x][y] = static_cast<float>(double{Mark2[x][y]} + 0.1 * double{Mark1[x][y]});
        }
    }
}

PatternBest PatternBestCell(const float map[15][15]) {
    // On a map of zeros the value stays 0 and the cell may be an occupied one.
    PatternBest best{0.0f, 0, 0};
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (map[x][y] > best.value) {
                best = {map[x][y], x, y};
            } else if (map[x][y] == best.value && Random(2) == 1) {
                best.x = x;
                best.y = y;
            }
        }
    }
    return best;
}

bool PatternBlendAnswer() {
    float best = 0.0f;
    bool found = false;
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            Mark[x][y] = static_cast<float>(0.6 * double{Mark1[x][y]} + 0.4 * double{Mark2[x][y]});
            if (Mark[x][y] > best) {
                best = Mark[x][y];
                PatternAnswer(x, y);
                found = true;
            }
        }
    }
    return found;
}
