/*
 * Keeps the stack of scenes, runs the frame and maps the window onto the design area. Replacing,
 * pushing or popping a scene changes the stack at once but only notes the new scene in next_.
 * mainLoop makes the switch after actions and scheduler have run, so a scene can ask for its own
 * replacement from a callback. drawScene then visits whichever scene is running.
 */
#include "engine/Director.h"

#include <algorithm>

#include "engine/ActionManager.h"
#include "engine/EventDispatcher.h"
#include "engine/MainThread.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
Director* gInstance = nullptr;
}

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still find it.
    if (!gInstance) gInstance = new Director();
    return gInstance;
}

bool Director::hasInstance() { return gInstance != nullptr; }

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {
    updateViewport();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // A scene that is running or still waiting is replaced, so this call does not deepen the
    // stack.
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    cleanupRunning_ = true;
    nextIsPush_ = false;
    // If the old scene is running, running_ still holds it until the switch is made.
    stack_.back() = scene;
    next_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    // The covered scene gets onExit but no cleanup, because popScene can bring it back.
    cleanupRunning_ = false;
    nextIsPush_ = true;
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) return;
    stack_.pop_back();
    // Popping the last scene ends the run; there is nothing to switch to.
    if (stack_.empty()) {
        end();
        return;
    }
    cleanupRunning_ = true;
    nextIsPush_ = false;
    next_ = stack_.back();
}

void Director::applyNextScene() {
    RefPtr<Scene> old = running_;
    RefPtr<Scene> incoming = std::move(next_);
    // Emptied before the callbacks below, so a scene change asked for in onExit or onEnter is kept
    // for a later frame.
    next_ = nullptr;
    if (old && old != incoming) {
        old->onExit();
        if (cleanupRunning_) old->cleanup();
    }
    running_ = incoming;
    if (incoming && !incoming->isRunning()) incoming->onEnter();
    // The old scene goes now, after its last callback has returned, and
    // with it the pictures only it used.
    old = nullptr;
    TextureCache::getInstance()->removeUnusedTextures();
}

// Pausing halts actions and the scheduler, but a waiting scene change is still made.
void Director::mainLoop(float dt) {
    if (!animating_) return;
    if (!paused_) {
        actions_->update(dt);
        scheduler_->update(dt);
    }
    if (next_) applyNextScene();
    ++frames_;
}

// Tells how long the caller may sleep: 0 when something needs the next frame, otherwise the time
// to the next timer, at most limit.
float Director::getIdleTime(float limit) const {
    if (!animating_ || paused_) return limit;
    if (next_ || hasMainThreadWork() || actions_->hasRunningActions() ||
        scheduler_->hasFrameUpdates()) {
        return 0;
    }
    return std::min(limit, scheduler_->secondsToNextTimer());
}

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, AffineTransform::identity(), 1.0f);
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    design_ = Size(width, height);
    policy_ = policy;
    updateViewport();
}

void Director::setFrameSize(float width, float height) {
    // At least 1 in each direction, as updateViewport divides by the frame width.
    frame_ = Size(std::max(1.0f, width), std::max(1.0f, height));
    updateViewport();
}

void Director::updateViewport() {
    effective_ = policy_;
    if (policy_ == ResolutionPolicy::ByAspect) {
        effective_ = frame_.height / frame_.width < aspectThreshold_ ? ResolutionPolicy::ShowAll
                                                                     : ResolutionPolicy::ExactFit;
    }
    scaleX_ = frame_.width / design_.width;
    scaleY_ = frame_.height / design_.height;
    // ShowAll uses the smaller scale on both axes and centres the result. A 720 x 1280 design in a
    // 1440 x 1920 frame gets min(2, 1.5) = 1.5, so it is 1080 wide with bars of 180 at each side.
    if (effective_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    const float w = design_.width * scaleX_, h = design_.height * scaleY_;
    viewport_ = Rect((frame_.width - w) / 2, (frame_.height - h) / 2, w, h);
}

// Undoes the viewport mapping and flips y, which runs down in the frame and up in the design.
// Points in the bars give coordinates outside the design area.
Vec2 Director::convertFrameToDesign(Vec2 p) const {
    const float x = (p.x - viewport_.origin.x) / scaleX_;
    const float yFromTop = (p.y - viewport_.origin.y) / scaleY_;
    return {x, design_.height - yFromTop};
}

void Director::reset() {
    if (running_) {
        running_->onExit();
        running_->cleanup();
    }
    for (auto& s : stack_) {
        // The running scene was cleaned up above and must not be cleaned twice.
        if (s != running_) s->cleanup();
    }
    running_ = nullptr;
    next_ = nullptr;
    stack_.clear();
    events_->removeAllEventListeners();
    clearMainThreadQueue();
    animating_ = true;
    paused_ = false;
    ending_ = false;
    frames_ = 0;
}

}  // namespace engine
