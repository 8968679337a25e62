/*
 * Covers the start scene with the guide and a skip button; the guide's callback and the skip
 * button both end in leaveToHub, which swaps the scene for the hub once.
 */
#include "app/NewLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "match/CFivaraGobangScene.h"

using namespace engine;

RefPtr<NewLayer> NewLayer::create() {
    auto layer = makeRef<NewLayer>();
    layer->init();
    return layer;
}

bool NewLayer::init() {
    setName(kName);
    addChild(tavrin::common::createGuideView("guide", "jpg", [this] { guideCallBack(); }), 9999);
    auto skip = ui::Button::create("newer/lappover.png");
    skip->setName("btn_skip");
    skip->setPosition(630, 65);
    skip->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { touchBtnBack(s, t); });
    addChild(skip, 9999);
    return true;
}

void NewLayer::guideCallBack() { leaveToHub(); }

void NewLayer::touchBtnBack(Ref*, ui::TouchEventType type) {
    if (type == ui::TouchEventType::ENDED) leaveToHub();
}

void NewLayer::leaveToHub() {
    if (leaving_) return;
    leaving_ = true;
    // Leaving the parent may drop the last reference to this layer, so the guard keeps it alive
    // until the method returns.
    RefGuard keep(this);
    removeFromParent();
    Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
}
