/*
 * Shows the picture guide with a back button and reports the pages shown when it closes. The
 * guide's own end and the button both lead to finish, which does its work once.
 */
#include "puzzle/RuleLayer.h"

#include "match/BaseModelLayer.h"

using namespace engine;

RefPtr<RuleLayer> RuleLayer::create(const char* folder, int firstPage) {
    auto layer = makeRef<RuleLayer>();
    layer->init(folder ? folder : "", firstPage);
    return layer;
}

bool RuleLayer::init(const std::string& folder, int firstPage) {
    Layer::init();
    setName(kName);
    guide_ = PlayGuideUI::create(folder, "jpg", firstPage);
    guide_->setFinishCallback([this] { finish(); });
    addChild(guide_, kDepth);

    back_ = ui::Button::create(kBackPicture, kBackPressedPicture);
    back_->setName(kBackName);
    back_->setPosition(kBackPosition);
    back_->addTouchEventListener([this](Ref*, ui::TouchEventType t) {
        if (isButtonRelease(t)) finish();
    });
    addChild(back_, kDepth);
    return true;
}

void RuleLayer::finish() {
    if (finished_) return;
    finished_ = true;
    // Report before leaving: removeFromParent may drop the last reference to this layer, so no
    // member is touched after it.
    if (callback_) callback_(guide_->getShownPages());
    removeFromParent();
}
