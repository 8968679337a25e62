/*
 * Lets the player pick a level and starts the match at it. The level buttons, their pictures and
 * the close button all lead to touchPauseBtn, which acts on release and works out the level from
 * the sender's tag. If a saved computer match has another level, askNewOrContinue puts a question
 * on the parent instead, and g_nLevel is left unchanged.
 */
#include "match/SelLevelLayer.h"

#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "match/MatchGlobals.h"
#include "match/NewGameOrContine.h"
#include "match/PlayGobangScene.h"
#include "match/SaveFileManager.h"

using namespace engine;

RefPtr<SelLevelLayer> SelLevelLayer::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<SelLevelLayer>(layoutFile, owner);
}

bool SelLevelLayer::init(ui::Widget* layout) {
    setName(kName);
    addScreenBackground(this, "playui/level/sellevel/bk.jpg");
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    for (int tag = kFirstLevel; tag <= kLastLevel; ++tag) {
        ui::Widget* button = connect(tag, handler);
        // The difficulty picture beside a level button picks the same level.
        const std::string stars = "img_level" + std::to_string(tag - kFirstLevel + 1);
        if (ui::Widget* picture = ui::Helper::seekWidgetByName(layout, stars); picture && button) {
            picture->setTouchEnabled(true);
            // Passes the button, not the picture, as the sender, because touchPauseBtn reads the
            // level from the sender's tag.
            picture->addTouchEventListener(
                [this, button](Ref*, ui::TouchEventType t) { touchPauseBtn(button, t); });
        }
    }
    connect(kClose, handler);
    return true;
}

void SelLevelLayer::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kClose) {
        close();
        return;
    }
    if (tag < kFirstLevel || tag > kLastLevel) return;
    const int level = tag - kFirstLevel + 1;
    if (g_nPlayModel == 0 && !g_bNewGame) {
        // The saved match would go on at its own level: a player who picks
        // another one is asked which of the two games is meant.
        const int saved = SaveFileManager::getInstance()->getSavedComputerLevel();
        // A saved level of 0 asks nothing. With 3 saved, picking 3 starts the screen directly and
        // picking 5 asks first.
        if (saved != 0 && saved != level) {
            askNewOrContinue(level);
            return;
        }
    }
    g_nLevel = level;
    Director::getInstance()->replaceScene(PlayGobangScene::createScene());
}

void SelLevelLayer::askNewOrContinue(int level) {
    // Looking the question up by name keeps a second tap from adding another one on top of it.
    if (!getParent() || getParent()->getChildByName(NewGameOrContine::kName)) return;
    auto question = NewGameOrContine::create(NewGameOrContine::kLayout, getOwner());
    question->setModel(level);
    getParent()->addChild(question, getLocalZOrder() + 1, NewGameOrContine::kName);
}
