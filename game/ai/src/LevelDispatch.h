#pragma once
// The engine of each computer level (the think's step 2).

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

struct LevelEngineCall {
    int level;
    AIPoint last;  // the last stone placed, for level 1
    int colour;    // its cell code
};

// Runs the engine of call.level and returns its found flag. A level without
// an engine leaves the point alone and returns true, so the think falls back
// on the two-ply search when that point is taken.
bool runLevelEngine(const LevelEngineCall& call, AIPoint& point, BoardPtr board);
