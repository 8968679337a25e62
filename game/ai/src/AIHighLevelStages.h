#pragma once
// The inner steps of `wise`, apart so that tests can drive them from maps of
// their own.

#include "ai/AIHighLevel.h"

// Records which step decided; returns true so a stage can `return` it.
bool PatternDecided(PatternStage s);

// Everything of `wise` after the maps are computed: cross-mix, counts,
// thresholds, stages and the final blend.
void PatternWiseFromMaps(_player_param p, BoardView board);

// The searches in their order, each behind the gates of the level. Returns
// true when one of them has decided (and left its answer).
bool PatternRunStages(_player_param p, BoardView board);
