/*
 * Picks the engine for a computer level: levels one to three have their own, while four to seven
 * share the pattern engine and differ only in their gates. Only level one uses the last stone.
 */
#include "LevelDispatch.h"

#include "ai/AIHigh.h"
#include "ai/AIHighLevel.h"
#include "ai/SimpleLevels.h"
#include "ai/Think.h"

bool isLevelAvailable(int level) {
    return level >= kMinAILevel && level <= kMaxAILevel;
}

bool runLevelEngine(const LevelEngineCall& call, AIPoint& point, BoardPtr board) {
    switch (call.level) {
        case 1:
            return AIFoolish(point, call.last, call.colour, board);
        case 2:
            return AIMiddle(point, board);
        case 3:
            return AIHigh(point, kAIHighDepth, board);
        case 4:
        case 5:
        case 6:
        case 7:
            return AIHighLevel(point, PatternLevelParam(call.level), board);
        default:
            return true;
    }
}
