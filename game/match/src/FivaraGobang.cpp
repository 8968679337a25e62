#include "match/FivaraGobang.h"

#include "app/CStartScene.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "match/MatchGlobals.h"
#include "sound/SoundEffects.h"

using namespace engine;

namespace {
constexpr int kOnlineTag = 14;
}

RefPtr<FivaraGobang> FivaraGobang::create() {
    auto layer = makeRef<FivaraGobang>();
    layer->init();
    return layer;
}

FivaraGobang::FivaraGobang() : LayerColor({0, 0, 0, 0}) {}

bool FivaraGobang::init() {
    setName(kName);
    initUI();
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    g_fallModel = UserDefault::getInstance()->getIntegerForKey("fivara_type", 0);
    return true;
}

void FivaraGobang::initUI() {
    root_ = ui::GUIReader::getInstance()->widgetFromJsonFile("startui/startui_gobang.json");
    addChild(root_);
    auto* d = Director::getInstance();
    auto background = Sprite::create("startui/bk.jpg");
    background->setPosition(d->getVisibleOrigin().x + d->getVisibleSize().width / 2,
                            d->getVisibleOrigin().y + d->getVisibleSize().height / 2);
    addChild(background, -1);
    if (auto* online = ui::Helper::seekWidgetByName(root_, "btn_online")) online->setTag(kOnlineTag);
    for (int tag : {1, 2, 3, 11, 12, 13, kOnlineTag}) {
        if (auto* button = ui::Helper::seekWidgetByTag(root_, tag)) {
            button->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { touchButton(s, t); });
        }
    }
}

void FivaraGobang::touchButton(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    btnPressSound();
    switch (static_cast<Node*>(sender)->getTag()) {
        case 3: Director::getInstance()->replaceScene(CStartScene::create()); break;
        default: break;  // the modes open from here once they exist
    }
}

void FivaraGobang::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    Director::getInstance()->replaceScene(CStartScene::create());
}
