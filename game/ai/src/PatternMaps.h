#pragma once
// The two pattern maps (how much each empty cell is worth to White and to
// Black), their cross-mix and the blend the engine falls back on.

#include "board/BoardTypes.h"

extern float Mark[15][15];
extern float Mark1[15][15];  // rating for White
extern float Mark2[15][15];  // rating for Black

// Rates every cell for Black into Mark2 and for White into Mark1. Leaves the
// working grid filled with White as the examined side.
void PatternComputeMaps(BoardView board);

// Mark1 takes a fifth of Black's rating (a cell Black wants is worth taking),
// then Mark2 a tenth of the new Mark1.
void PatternCrossMix();

struct PatternBest {
    float value;
    int x;
    int y;
};

// The largest value of a map; a later cell of equal value replaces the
// earlier one when Random(2) is 1.
PatternBest PatternBestCell(const float map[15][15]);

// Mark := 0.6 Mark1 + 0.4 Mark2; answers the largest cell strictly above 0,
// the first in scan order on ties. Returns false (answer untouched) when no
// cell is above 0.
bool PatternBlendAnswer();
