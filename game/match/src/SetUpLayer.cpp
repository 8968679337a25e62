/*
 * Builds the dialog for choosing a puzzle collection and routes its buttons. init connects the
 * three collection buttons and the back button to one handler, which acts only on a release: back
 * replaces the scene with a new hub, and every other tag goes on to lockCheck.
 */
#include "match/SetUpLayer.h"

#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/CFivaraGobangScene.h"
#include "match/PuzzleHooks.h"

using namespace engine;

namespace {
constexpr int kCollectionTags[] = {SetUpLayer::kPrimary, SetUpLayer::kMiddle, SetUpLayer::kHigh};
}  // namespace

RefPtr<SetUpLayer> SetUpLayer::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<SetUpLayer>(layoutFile, owner);
}

bool SetUpLayer::init(ui::Widget* layout) {
    setName(kName);
    addScreenBackground(this, "challenge/setup/bottom.jpg");
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    for (int tag : kCollectionTags) connect(tag, handler);
    connect(kBack, handler);
    // While puzzles are played g_nLevel holds the collection last opened.
    if (g_nLevel >= 1 && g_nLevel <= 3) selLevel_ = g_nLevel;
    setCollectionButtonPictures(layout, handler);
    return true;
}

void SetUpLayer::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    const int tag = static_cast<Node*>(sender)->getTag();
    if (tag == kBack) {
        Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
    } else {
        // Whatever is not back is taken for a collection here, so another button on this handler
        // needs its own branch above.
        lockCheck(tag, tag - 100);
    }
}
