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

// The level pictures carry stars only: each button moves right and its
// collection's name goes beside it, so the row spans what the primary
// button (name and stars) spans above it. The name is part of the button:
// touching it presses the button.
void setCollectionButtonPictures(
    engine::Node* setUpLayout,
    const std::function<void(engine::Ref*, engine::ui::TouchEventType)>& handler) {
    engine::Node* panel = engine::ui::Helper::seekWidgetByTag(setUpLayout, SetUpLayer::kPanel);
    if (!panel) return;
    struct Dress {
        int tag;
        int level;
        const char* name;
    };
    constexpr Dress kDresses[] = {{SetUpLayer::kMiddle, 3, "challenge/setup/name_middle.png"},
                                  {SetUpLayer::kHigh, 4, "challenge/setup/name_high.png"}};
    constexpr float kShift = 110;  // half the name's width and the gap
    constexpr float kGap = 20;
    for (const Dress& d : kDresses) {
        auto* button = engine::ui::Helper::seekWidgetByTag<engine::ui::Button>(panel, d.tag);
        if (!button) continue;
        button->loadTextureNormal(formatWithInteger("challenge/setup/level%d.png", d.level));
        button->loadTexturePressed(formatWithInteger("challenge/setup/level%d_press.png", d.level));
        button->setPositionX(button->getPositionX() + kShift);
        auto name = engine::ui::Button::create(d.name);
        name->setName(button->getName() + "_name");
        const float left = button->getPositionX() - button->getContentSize().width / 2;
        name->setPosition({left - kGap - name->getContentSize().width / 2, button->getPositionY()});
        name->addTouchEventListener([button, handler](engine::Ref*, engine::ui::TouchEventType type) {
            using Type = engine::ui::TouchEventType;
            button->setHighlighted(type == Type::BEGAN || type == Type::MOVED);
            if (handler) handler(button, type);
        });
        button->getParent()->addChild(name);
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
