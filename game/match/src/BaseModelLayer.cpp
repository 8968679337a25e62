/*
 * Common groundwork for the dialogs: load a layout, fade it in, keep touches from what lies
 * beneath and wire up buttons by tag. initBase prepares all this and then hands over to the
 * subclass's init, which uses connect to attach its handlers. Those handlers pass their events
 * through isButtonRelease and end the dialog with close.
 */
#include "match/BaseModelLayer.h"

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "sound/SoundManager.h"

using namespace engine;

bool BaseModelLayer::initBase(const std::string& layoutFile, Node* owner, int model) {
    Layer::init();
    layout_ = ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    layout_->setOpacity(0);
    addChild(layout_, 0, kLayoutTag);
    layout_->runAction(FadeIn::create(kFadeInSeconds));

    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);

    // Owner and model must be stored before init runs, since a subclass may read both there, as
    // GameOverLayer does.
    owner_ = owner;
    setModel(model);
    return init(layout_.get());
}

// Claiming the touch is what lets the listener swallow it; returning false would pass it on to the
// nodes below.
bool BaseModelLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

ui::Widget* BaseModelLayer::widget(int tag) const {
    return ui::Helper::seekWidgetByTag(layout_, tag);
}

ui::Widget* BaseModelLayer::connect(int tag, const Handler& handler) {
    ui::Widget* w = widget(tag);
    if (!w) {
        logError("dialog layout has no widget " + std::to_string(tag));
        return nullptr;
    }
    w->addTouchEventListener(handler);
    return w;
}

void BaseModelLayer::close() {
    removeFromParent();
}

// Handlers should call this for every event, not just the release, because the click sound is
// played on BEGAN.
bool isButtonRelease(ui::TouchEventType type) {
    if (type == ui::TouchEventType::BEGAN) SoundManager::getInstance()->playEffectBtn1();
    return type == ui::TouchEventType::ENDED;
}

void addScreenBackground(Node* layer, const std::string& picture) {
    auto* d = Director::getInstance();
    auto background = Sprite::create(picture);
    background->setPosition(d->getVisibleOrigin().x + d->getVisibleSize().width / 2,
                            d->getVisibleOrigin().y + d->getVisibleSize().height / 2);
    layer->addChild(background, -1);
}
