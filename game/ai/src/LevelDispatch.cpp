#include "LevelDispatch.h"

#include "ai/AIHigh.h"
#include "ai/SimpleLevels.h"
#include "ai/Think.h"

bool isLevelAvailable(int level) {
    return level >= 1 && level <= 3;
}

bool runLevelEngine(const LevelEngineCall& call, AIPoint& point, BoardPtr board) {
    switch (call.level) {
        case 1:
            return AIFoolish(point, call.last, call.colour, board);
        case 2:
            return AIMiddle(point, board);
        case 3:
            return AIHigh(point, kAIHighDepth, board);
        // Levels 4 to 7: the pattern engine, AIHighLevel(point, param, board)
        // with {attack, defence, depth} gates {40, 40, 4}, {60, 60, 6},
        // {80, 80, 8} and {100, 100, 9}. Wire them in here and widen
        // isLevelAvailable above.
        default:
            return true;
    }
}
