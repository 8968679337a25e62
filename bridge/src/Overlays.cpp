// What the desktop bridge draws itself: toasts, the exit prompt and the
// guide slide show. Each lives over the running scene at a high depth.

#include <algorithm>
#include <deque>

#include "BridgeTexts.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/PictureGuide.h"
#include "engine/ui/Picture.h"

namespace {

using namespace engine;

// Greater than kExitDepth, so a toast that appears while the exit prompt is open is drawn above
// it.
constexpr int kToastDepth = 100000;
constexpr int kExitDepth = 99990;
// Seconds. Together they give one toast a life of 0.2 + 2.0 + 0.3 = 2.5 s.
constexpr float kToastFadeIn = 0.2f, kToastShown = 2.0f, kToastFadeOut = 0.3f;

// Can be null, for instance before the first scene runs, so callers check the result before using
// it.
Scene* runningScene() { return Director::getInstance()->getRunningScene(); }

// A dark rounded box behind a text; a plain dark rectangle when the frame
// picture is missing.
RefPtr<Node> makeBox(const Size& size, uint8_t opacity) {
    if (TextureCache::getInstance()->hasImage("common/toast.png")) {
        auto box = ui::Picture::create("common/toast.png");
        box->setCapInsets(Rect(56, 50, 448, 10));  // round ends of radius 55 keep their shape
        box->setContentSize(size);
        box->setOpacity(opacity);
        return box;
    }
    auto box = LayerColor::create({24, 20, 16, opacity}, size.width, size.height);
    return box;
}

// Shows queued toasts one after another, each for about two seconds. The
// toast follows the running scene when the scene changes while it shows.
class ToastPresenter : public Ref {
public:
    static ToastPresenter& instance() {
        // Lives as long as the process; the one reference keeps it valid as
        // a target of the scheduler.
        static auto* presenter = [] {
            auto* p = new ToastPresenter();
            p->retain();
            return p;
        }();
        return *presenter;
    }

    // Only stores the text; the node is built in a later tick, so this also works while no scene
    // is running. The scheduled_ flag keeps a second push from registering the update callback
    // twice. Once the queue has run dry, tick unregisters itself and the next push starts it
    // again.
    void push(const std::string& text) {
        queue_.push_back(text);
        if (!scheduled_) {
            scheduled_ = true;
            Director::getInstance()->getScheduler()->scheduleUpdate(this, 1000, false,
                                                                    [this](float dt) { tick(dt); });
        }
    }

    // Counts the toast on screen as well as the waiting ones: one showing and two queued give 3.
    size_t pending() const { return queue_.size() + (current_ ? 1 : 0); }

private:
    // Runs once per frame while scheduled. It takes the next text when nothing is showing, keeps
    // the toast on the running scene, sets the opacity from its age and drops it at the end of its
    // life.
    void tick(float dt) {
        Scene* scene = runningScene();
        if (!current_) {
            if (queue_.empty()) {
                // Nothing more to show: let the frame loop go idle.
                Director::getInstance()->getScheduler()->unscheduleUpdate(this);
                scheduled_ = false;
                return;
            }
            // Without a scene the text stays queued and the callback stays registered, so the
            // toast appears as soon as a scene runs.
            if (!scene) return;
            // build gets a reference into the queue, so the entry may only be popped after it
            // returns.
            current_ = build(queue_.front());
            queue_.pop_front();
            age_ = 0;
        }
        // A freshly built toast belongs to no scene, so this same branch attaches it for the first
        // time. On a scene change, current_ holds the reference that keeps the node alive between
        // leaving the old parent and joining the new one. The age is left alone, so a move does
        // not lengthen the showing.
        if (scene && current_->getScene() != scene) {
            current_->removeFromParent(false);
            scene->addChild(current_, kToastDepth);
        }
        age_ += dt;
        const float end = kToastFadeIn + kToastShown + kToastFadeOut;
        float alpha = 1;
        // Fades in linearly: at an age of 0.05 s alpha is 0.05 / 0.2 = 0.25.
        if (age_ < kToastFadeIn) alpha = age_ / kToastFadeIn;
        // At an age of 2.35 s alpha is (2.5 - 2.35) / 0.3 = 0.5, which becomes opacity 127. The
        // clamp matters when a long frame jumps past the end: a negative alpha must not reach the
        // cast to uint8_t.
        if (age_ > kToastFadeIn + kToastShown) alpha = std::max(0.0f, (end - age_) / kToastFadeOut);
        current_->setOpacity(static_cast<uint8_t>(alpha * 255));
        // Clearing current_ is what lets the next tick take another text or unregister, so two
        // toasts never overlap.
        if (age_ >= end) {
            current_->removeFromParent();
            current_ = nullptr;
        }
    }

    // Returns a toast that is not attached to any parent yet; tick puts it on the scene.
    RefPtr<Node> build(const std::string& text) {
        auto toast = Node::create();
        toast->setName("Toast");
        auto label = Label::create(text, "", 30, Size(), TextHAlignment::Center);
        // The first label is laid out without a width limit to measure the text. Only a text wider
        // than 560 is made again with a fixed width, so a short one keeps a box that fits it
        // closely.
        if (label->getContentSize().width > 560) {
            label = Label::create(text, "", 30, Size(560, 0), TextHAlignment::Center);
        }
        label->setTextColor({255, 250, 240, 255});
        const Size textSize = label->getContentSize();
        // Leaves 32 at the left and right and 18 above and below: a text of 560 x 72 gets a box of
        // 624 x 108.
        const Size boxSize(textSize.width + 64, textSize.height + 36);
        toast->setContentSize(boxSize);
        toast->setAnchorPoint({0.5f, 0.5f});
        const Size win = Director::getInstance()->getWinSize();
        toast->setPosition(win.width / 2, win.height * 0.24f);
        toast->addChild(makeBox(boxSize, 215));
        label->setPosition(boxSize.width / 2, boxSize.height / 2);
        toast->addChild(label, 1);
        return toast;
    }

    std::deque<std::string> queue_;
    // The toast being shown, or null between toasts; age_ has a meaning only while this is set.
    RefPtr<Node> current_;
    float age_ = 0;
    // True exactly while tick is registered with the scheduler; push and tick must change both
    // together.
    bool scheduled_ = false;
};

// The confirmation before quitting: a dimmed screen, a question, two buttons.
class ExitPromptLayer : public Layer {
public:
    // isExitPromptOpen and showExitGame look for the prompt under this name among the direct
    // children of the scene, so it has to be added to the scene itself.
    static constexpr const char* kName = "ExitGameLayer";

    bool init() override {
        setName(kName);
        auto dim = LayerColor::create({0, 0, 0, 150});
        addChild(dim, -1);
        auto touches = EventListenerTouchOneByOne::create();
        touches->setSwallowTouches(true);  // nothing below reacts while it is open
        // Returning true claims the touch, without which the swallowing set above would not take
        // effect.
        touches->onTouchBegan = [](Touch*, Event*) { return true; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

        auto keys = EventListenerKeyboard::create();
        // Acts on the release of the key, not on the press, and treats Back and Backspace alike.
        keys->onKeyReleased = [this](KeyCode code, Event* event) {
            if (code != KeyCode::Back && code != KeyCode::Backspace) return;
            event->stopPropagation();  // the screen below must not open it again
            close();
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

        const Size win = Director::getInstance()->getWinSize();
        const Size panelSize(600, 380);
        auto panel = ui::Picture::create("common/dialog_s.png");
        panel->setCapInsets(Rect(60, 60, 480, 300));
        panel->setContentSize(panelSize);
        panel->setAnchorPoint({0.5f, 0.5f});
        panel->setPosition(win.width / 2, win.height / 2);
        addChild(panel);

        auto question = Label::create(bridge::texts::get(bridge::texts::Id::ExitQuestion), "", 38,
                                      Size(520, 120), TextHAlignment::Center, TextVAlignment::Center);
        question->setTextColor({74, 42, 18, 255});
        question->setPosition(panelSize.width / 2, 240);
        panel->addChild(question);

        // The settings are flushed before end() is called, so changes made just before quitting
        // reach the disk.
        addButton(panel, "common/btn_blank_red.png", bridge::texts::Id::ExitConfirm, {170, 90}, "btn_exit_ok",
                  [] {
                      engine::logInfo("platform: quitting at the player's request");
                      UserDefault::getInstance()->flush();
                      Director::getInstance()->end();
                  });
        addButton(panel, "common/btn_blank_wood.png", bridge::texts::Id::ExitCancel, {430, 90},
                  "btn_exit_cancel", [this] { close(); });
        return true;
    }

    // The scene may hold the last reference to the layer, and this runs from the layer's own
    // listeners. The guard keeps the object alive until the function returns.
    void close() {
        RefGuard keep(this);
        removeFromParent();
    }

private:
    // The position is in the panel's coordinates, as the button becomes its child. The listener
    // keeps its own copy of action, which therefore outlives this call.
    void addButton(Node* panel, const std::string& picture, bridge::texts::Id title, Vec2 at,
                   const std::string& name, std::function<void()> action) {
        auto button = ui::Button::create(picture);
        button->setTitleText(bridge::texts::get(title));
        button->setTitleFontSize(34);
        button->setTitleColor({255, 255, 255});
        button->setPosition(at);
        button->setName(name);
        button->addClickEventListener([action](Ref*) { action(); });
        panel->addChild(button);
    }
};

}  // namespace

namespace tavrin::common {

void showToast(const std::string& text) {
    engine::logInfo("toast: " + text);
    ToastPresenter::instance().push(text);
}

// Looks only at the scene running now; a prompt left on an earlier scene does not count.
bool isExitPromptOpen() {
    Scene* scene = runningScene();
    return scene && scene->getChildByName(ExitPromptLayer::kName) != nullptr;
}

// Works as a toggle: a call while the prompt is open closes it. If a node of another type has the
// same name, the cast gives null and a new prompt is added.
void showExitGame() {
    Scene* scene = runningScene();
    if (!scene) return;
    if (auto* open = dynamic_cast<ExitPromptLayer*>(scene->getChildByName(ExitPromptLayer::kName))) {
        open->close();
        return;
    }
    auto prompt = makeRef<ExitPromptLayer>();
    prompt->init();
    scene->addChild(prompt, kExitDepth);
}

// Only builds the view; the caller has to add it to a scene and choose its depth.
RefPtr<Node> createGuideView(const std::string& folder, const std::string& extension,
                             std::function<void()> onFinished) {
    auto guide = ui::PictureGuide::create(folder, extension, 0);
    guide->setName("GuideView");
    guide->setFinishCallback(std::move(onFinished));
    return guide;
}

}  // namespace tavrin::common
