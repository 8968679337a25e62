// The places where the puzzle screens join the local game: the hub's rules
// button and the set-up dialog's collection buttons.

#include "match/PuzzleHooks.h"

#include "board/GameGlobals.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "match/SetUpLayer.h"
#include "puzzle/ChallengeModel.h"
#include "puzzle/FamouseChess.h"
#include "puzzle/KillAllLawer.h"
#include "text/TextFormat.h"

int g_nHeroRank = 0;
bool g_bGoonGame = false;

namespace {
// One collection per set-up button 101, 102, 103.
struct Collection {
    int heroRank;
    int record;
};
constexpr Collection kCollections[] = {{9, 2}, {10, 3}, {11, 4}};
}  // namespace

void openRulesCatalogue(engine::Node* hubParent) {
    if (!hubParent) return;
    hubParent->addChild(KillAllLawer::create(ChallengeModel::kLayout, hubParent),
                        KillAllLawer::kDepth, KillAllLawer::kName);
}

void setCollectionButtonPictures(engine::Node* setUpLayout) {
    engine::Node* panel = engine::ui::Helper::seekWidgetByTag(setUpLayout, SetUpLayer::kPanel);
    if (!panel) return;
    int picture = 3;
    for (int tag : {SetUpLayer::kMiddle, SetUpLayer::kHigh}) {
        if (auto* button = engine::ui::Helper::seekWidgetByTag<engine::ui::Button>(panel, tag)) {
            button->loadTextureNormal(formatWithInteger("challenge/setup/level%d.png", picture));
        }
        ++picture;
    }
}

void SetUpLayer::lockCheck(int tag, int) {
    const int selection = tag - 100;
    if (selection < 1 || selection > 3) return;
    const Collection& c = kCollections[selection - 1];
    g_nLevel = selection;
    selLevel_ = selection;
    // The grid takes its item count from the rank number.
    g_nHeroRank = c.heroRank;
    auto screen = FamouseChess::create(ChallengeModel::kLayout, this, c.record);
    FamouseChess::_nCount = FamouseChess::puzzleCount(c.heroRank);
    addChild(screen, 0, FamouseChess::kName);
}
