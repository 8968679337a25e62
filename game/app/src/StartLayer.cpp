/*
 * Builds the start screen from a background, a widget layout and a feedback button made in code.
 * The wired buttons share one touch callback, which tells them apart by node name. The main button
 * lays the guide over the scene on its first press and goes to the hub on later ones. Half a
 * second after the screen is entered, a launch that carries an intent goes to the hub without a
 * press.
 */
#include "app/StartLayer.h"

#include "app/NewLayer.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "match/CFivaraGobangScene.h"
#include "sound/SoundEffects.h"

using namespace engine;

namespace {
constexpr const char* kMain = "btn_fivara";
constexpr const char* kShare = "btn_share";
constexpr const char* kFeedback = "btn_feedback";
constexpr const char* kMore = "btn_more";

// The origin is added because the visible area need not start at zero: origin (0, 0) and size 720
// x 1280 give (360, 640).
Vec2 visibleCentre() {
    auto* d = Director::getInstance();
    const Size s = d->getVisibleSize();
    const Vec2 o = d->getVisibleOrigin();
    return {o.x + s.width / 2, o.y + s.height / 2};
}

void goToHub() {
    Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
}

// Every button of the layout other than those the screen uses is hidden.
void hideOtherButtons(Node* node) {
    for (const auto& child : node->getChildren()) {
        if (auto* button = dynamic_cast<ui::Button*>(child.get())) {
            const std::string& n = button->getName();
            if (n != kMain && n != kShare && n != kMore && n != kFeedback) button->setVisible(false);
        }
        // Goes down into every child, hidden or not, so buttons nested inside other widgets are
        // found too.
        hideOtherButtons(child.get());
    }
}
}  // namespace

RefPtr<StartLayer> StartLayer::create() {
    auto layer = makeRef<StartLayer>();
    layer->init();
    return layer;
}

bool StartLayer::init() {
    setName("StartLayer");
    auto background = Sprite::create("fivaraOnline_startLayer/startBg.png");
    background->setPosition(visibleCentre());
    addChild(background, -1);

    root_ = ui::GUIReader::getInstance()->widgetFromJsonFile("FivaraStartLayer.json");
    addChild(root_);
    // Runs before the share and more buttons are set up below, where their own switches decide
    // whether they show.
    hideOtherButtons(root_);
    auto connect = [this](ui::Widget* w) {
        if (w) w->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { btnCallBack(s, t); });
    };
    if (auto* main = ui::Helper::seekWidgetByName(root_, kMain)) {
        // A position counts from the parent's origin, so the centre is first converted into the
        // parent's space.
        main->setPosition(main->getParent()->convertToNodeSpace(visibleCentre()));
        connect(main);
    }
    if (auto* share = ui::Helper::seekWidgetByName(root_, kShare)) {
        share->setVisible(PUB_IsShowShare());
        connect(share);
    }
    if (auto* more = ui::Helper::seekWidgetByName(root_, kMore)) {
        more->setVisible(PUB_IsShowMoreApp());
        connect(more);
    }
    auto feedback = ui::Button::create("fivaraOnline_startLayer/btn_feedback.png");
    feedback->setName(kFeedback);
    feedback->setPosition(450, 100);
    feedback->setVisible(PUB_IsShowFeedBack());
    connect(feedback);
    addChild(feedback, 2);
    // The maker SDK's advert and social buttons do not exist on the desktop.
    return true;
}

void StartLayer::onEnter() {
    Layer::onEnter();
    scheduleOnce([this](float dt) { autoEnter(dt); }, 0.5f, "autoEnter");
}

void StartLayer::autoEnter(float) {
    if (!PUB_GetGlobelIntent().empty()) goToHub();
}

void StartLayer::btnCallBack(Ref* sender, ui::TouchEventType type) {
    if (type != ui::TouchEventType::ENDED) return;
    btnPressSound();
    const std::string& name = static_cast<Node*>(sender)->getName();
    if (name == kMain) {
        auto* store = UserDefault::getInstance();
        if (!store->getBoolForKey("firststart", false)) {
            // The guide hangs on the scene, not on this layer; the lookup by name keeps a second
            // press from stacking another one.
            if (!getScene()->getChildByName(NewLayer::kName)) getScene()->addChild(NewLayer::create());
            // Stored as soon as the guide opens, so a player who quits halfway through it is not
            // shown it again.
            store->setBoolForKey("firststart", true);
            store->flush();
        } else {
            goToHub();
        }
    } else if (name == kShare) {
        shareApp(-1);
    } else if (name == kFeedback) {
        tavrin::common::showFeedback(0);
    } else if (name == kMore) {
        tavrin::common::showMoreGames();
    }
}
