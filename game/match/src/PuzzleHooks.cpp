// The places where the puzzle screens join the local game. The puzzle
// catalogues (rules topics and the three collections) fill these in; until
// then the hub's rules button and the set-up dialog's collection buttons
// open nothing.

#include "match/PuzzleHooks.h"

#include "match/SetUpLayer.h"

int g_nHeroRank = 0;
bool g_bGoonGame = false;

void openRulesCatalogue(engine::Node*) {}

void SetUpLayer::lockCheck(int, int) {}
