/*
 * Answers a move for levels four to seven from pattern ratings of the board. AIHighLevel runs
 * wise, then reads the answer from the shared wisex and wisey, trying the blended best cell when
 * that answer cannot be played. PatternRateBoard hands out copies of the two rating maps. Both
 * take the guard before they touch the table or the maps, and build the table if it is not ready.
 */
#include "ai/AIHighLevel.h"

#include <cassert>
#include <cstring>

#include "AIHighLevelStages.h"

#include "PatternMaps.h"
#include "PatternState.h"
#include "PatternTable.h"
#include "ai/PatternGuard.h"

namespace {

// The bounds test has to come first, since the cell may be indexed only when it passes.
bool playable(BoardView board, int x, int y) {
    return PtInBroad(x, y) && board[x][y] == 0;
}

}  // namespace

// PatternRunStages compares the two gates with its limits: 40 and 60 both open only GouAdd and the
// last Gouzhuhe, 80 passes the first chain's >= 80 but not its second run's > 80, and 100 passes
// them all.
_player_param PatternLevelParam(int level) {
    switch (level) {
        case 4:
            return {40, 40, 4};
        case 5:
            return {60, 60, 6};
        case 6:
            return {80, 80, 8};
        default:
            // Without asserts, a level outside four to seven gets the gates of level seven.
            assert(level == 7);
            return {100, 100, 9};
    }
}

bool AIHighLevel(AIPoint& point, _player_param p, BoardView board) {
    PatternThinkGuard guard;
    if (!PatternTableReady()) PatternBuildTable();
    wise(p, board);
    // A think that decided nothing keeps the previous answer, normally the
    // computer's own last stone. The blended best cell replaces it: occupied
    // cells rate 0, so that cell is empty. One pass is enough, and a second
    // could only repeat the first, so there is no loop to get stuck in.
    if (!playable(board, wisex, wisey) && PatternBlendAnswer()) {
        // Overwrites the stage that wise recorded, so PatternLastStage reports the replacement.
        PatternDecided(PatternStage::Corrected);
    }
    point.x = static_cast<float>(wisex);
    point.y = static_cast<float>(wisey);
    return true;
}

void PatternRateBoard(BoardView board, float mark1[kBoardSize][kBoardSize],
                      float mark2[kBoardSize][kBoardSize]) {
    PatternThinkGuard guard;
    if (!PatternTableReady()) PatternBuildTable();
    PatternComputeMaps(board);
    // Copied while the guard is still held, because the next think rewrites the maps. The size is
    // taken from Mark1 itself, as the parameter is only a pointer.
    std::memcpy(mark1, Mark1, sizeof Mark1);
    std::memcpy(mark2, Mark2, sizeof Mark2);
}

const char* PatternStageName(PatternStage s) {
    switch (s) {
        case PatternStage::None:
            return "none";
        case PatternStage::OneStone:
            return "one-stone";
        case PatternStage::NoAnswer:
            return "no-answer";
        case PatternStage::White998:
            return "white-998";
        case PatternStage::Black998:
            return "black-998";
        case PatternStage::White25:
            return "white-25";
        case PatternStage::Black25:
            return "black-25";
        case PatternStage::White18:
            return "white-18";
        case PatternStage::Black18:
            return "black-18";
        case PatternStage::Opening:
            return "opening";
        case PatternStage::ChainOne:
            return "chain-one";
        case PatternStage::ChainTwo:
            return "chain-two";
        case PatternStage::ChainFive:
            return "chain-five";
        case PatternStage::AddJ:
            return "AddJ";
        case PatternStage::AddF:
            return "AddF";
        case PatternStage::GouAdd:
            return "GouAdd";
        case PatternStage::ChainThree:
            return "chain-three";
        case PatternStage::ChainFour:
            return "chain-four";
        case PatternStage::ChainGoufive:
            return "chain-goufive";
        case PatternStage::ChainSee:
            return "chain-see";
        case PatternStage::ZhuheWhite:
            return "zhuhe-white";
        case PatternStage::ZhuheBlack:
            return "zhuhe-black";
        case PatternStage::GouzhuheRepeated:
            return "Gouzhuhe-repeated";
        case PatternStage::GouzhuheLast:
            return "Gouzhuhe-last";
        case PatternStage::Blend:
            return "blend";
        case PatternStage::BlendEmpty:
            return "blend-empty";
        case PatternStage::Corrected:
            return "corrected";
    }
    return "?";
}
