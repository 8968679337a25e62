// The decision procedure of the pattern engine: thresholds first (a five, a
// four to block), then the searches the level's gates switch on, then the
// blend of the two maps.

#include <cassert>

#include "AIHighLevelStages.h"
#include "PatternMaps.h"
#include "PatternState.h"
#include "ai/AIHighLevel.h"
#include "ai/Random.h"

namespace {

PatternStage g_lastStage = PatternStage::None;

void countThresholds() {
    Fail = 0;
    Win = 0;
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) {
            if (Mark2[x][y] >= 1800.0f) ++Fail;
            if (Mark1[x][y] >= 400.0f) ++Win;
        }
    }
}

struct Threshold {
    float value;
    PatternStage white;
    PatternStage black;
};

// Checked from the highest down, so strength comes before colour: with White at 20 and Black at
// 26, both miss 998, White misses 25, and Black's cell is answered before White's 18 is tried.
constexpr Threshold kThresholds[] = {
    {998.0f, PatternStage::White998, PatternStage::Black998},
    {25.0f, PatternStage::White25, PatternStage::Black25},
    {18.0f, PatternStage::White18, PatternStage::Black18},
};

// White's cell wins at each threshold before Black's is looked at.
bool decideByThreshold(const PatternBest& white, const PatternBest& black) {
    for (const Threshold& t : kThresholds) {
        if (white.value >= t.value) {
            PatternAnswer(white.x, white.y);
            return PatternDecided(t.white);
        }
        if (black.value >= t.value) {
            PatternAnswer(black.x, black.y);
            return PatternDecided(t.black);
        }
    }
    return false;
}

// Reached when no stage has decided. The weighting changes Mark1 in place, so a rating of 10 stays
// at 12 until the maps are computed again.
void finalBlend(const PatternBest& white, const PatternBest& black) {
    if (white.value == 0.0f && black.value == 0.0f) {
        PatternAnswer(8, 8);
        PatternDecided(PatternStage::BlendEmpty);
        return;
    }
    for (auto& column : Mark1) {
        for (float& v : column) v = static_cast<float>(double{v} * 1.2);
    }
    const bool found = PatternBlendAnswer();
    assert(found);
    (void)found;
    PatternDecided(PatternStage::Blend);
}

}  // namespace

bool PatternDecided(PatternStage s) {
    g_lastStage = s;
    return true;
}

PatternStage PatternLastStage() {
    return g_lastStage;
}

void PatternWiseFromMaps(_player_param p, BoardView board) {
    PatternCrossMix();
    countThresholds();
    // No White cell reaches 400 while two or more of Black's reach 1800. Nothing is answered here,
    // so AIHighLevel finds the previous answer still in place.
    if (Win == 0 && Fail >= 2) {
        PatternDecided(PatternStage::NoAnswer);
        return;
    }
    // Both bests are read after the mix and kept as copies, so finalBlend tests values from before
    // its own weighting.
    const PatternBest white = PatternBestCell(Mark1);
    const PatternBest black = PatternBestCell(Mark2);
    if (decideByThreshold(white, black)) return;
    if (white.value == 0.0f && black.value == 0.0f && Number <= 2) {
        PatternAnswer(8, 8);
        PatternDecided(PatternStage::Opening);
        return;
    }
    if (PatternRunStages(p, board)) return;
    finalBlend(white, black);
}

void wise(_player_param p, BoardView board) {
    g_lastStage = PatternStage::None;
    // Computed even for a single stone, whose answer ignores the maps, because AIHighLevel may
    // have to blend them if that cell is taken.
    PatternComputeMaps(board);
    // Cleared here because the one-stone answer returns before countThresholds sets them.
    Fail = 0;
    Win = 0;
    if (Number == 1) {
        PatternAnswer(7, 8);
        PatternDecided(PatternStage::OneStone);
        return;
    }
    PatternWiseFromMaps(p, board);
}
