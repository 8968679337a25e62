// The searches of the decision procedure, in their order, and which gates of
// a level switch each on. Levels pass equal attack and defence gates; the
// two still gate different stages.

#include "AIHighLevelStages.h"

#include "PatternChains.h"
#include "PatternCombos.h"
#include "PatternGrid.h"
#include "PatternPairs.h"
#include "PatternState.h"
#include "ai/Random.h"

namespace {

using Chain = int (*)();

void fillWhite(BoardView board) {
    PatternFillGrid(board, kWhiteCell);
}

// A chain run once under the first gate and once more under the second; the
// second run can find something else because `Onelineflag` carries over.
bool chainTwice(BoardView board, Chain chain, bool first, bool again, PatternStage stage) {
    if (!first) return false;
    fillWhite(board);
    if (chain()) return PatternDecided(stage);
    return again && chain() && PatternDecided(stage);
}

// Five times in six a success of the last, loosest searches is taken.
bool acceptedByChance() {
    return Random(6) != 0;
}

bool forcingChains(BoardView board, int attack) {
    if (attack <= 70) return false;
    fillWhite(board);
    if (attack > 80) {
        if (wisdomthree1()) return PatternDecided(PatternStage::ChainThree);
        if (wisdomfour1()) return PatternDecided(PatternStage::ChainFour);
        if (wisdomgoufive1()) return PatternDecided(PatternStage::ChainGoufive);
    } else if (attack > 75) {
        if (wisdomfour1()) return PatternDecided(PatternStage::ChainFour);
    }
    return wisdomsee1() && acceptedByChance() && PatternDecided(PatternStage::ChainSee);
}

bool combinations(BoardView board, _player_param p) {
    if (Number <= 4) return false;
    if (p.depth > 2) {
        for (Count = 1; Count <= 5; ++Count) {
            if (p.attack >= 70 && zhuhe(1, board)) return PatternDecided(PatternStage::ZhuheWhite);
            if (p.defence >= 70 && zhuhe(2, board)) {
                return PatternDecided(PatternStage::ZhuheBlack);
            }
        }
    }
    if (p.attack > 74) {
        for (Count = 2; Count <= 4; ++Count) {
            if (Gouzhuhe(1, board)) return PatternDecided(PatternStage::GouzhuheRepeated);
        }
    }
    Count = 0;
    return p.attack > 3 && Gouzhuhe(1, board) && acceptedByChance() &&
           PatternDecided(PatternStage::GouzhuheLast);
}

}  // namespace

bool PatternRunStages(_player_param p, BoardView board) {
    const int a = p.attack;
    const int d = p.defence;
    if (chainTwice(board, wisdomone1, a >= 80, d > 80, PatternStage::ChainOne)) return true;
    if (chainTwice(board, wisdomtwo1, a > 75, d > 75, PatternStage::ChainTwo)) return true;
    if (chainTwice(board, wisdomfive1, a > 85, d > 85, PatternStage::ChainFive)) return true;
    if (a > 80 && AddJ(board)) return PatternDecided(PatternStage::AddJ);
    if (d > 70 && AddF(board)) return PatternDecided(PatternStage::AddF);
    if (a > 6 && GouAdd(board)) return PatternDecided(PatternStage::GouAdd);
    if (forcingChains(board, a)) return true;
    return combinations(board, p);
}
