/*
 * Shows a window onto a larger inner container and moves that container by dragging, gliding or
 * timed scrolling. Children added here go to inner_, whose position is kept between minPosition
 * and 0 on both axes. Drags, glides and auto scrolls go through moveContent, which clamps the step
 * and reports scrolling and edges, while setInnerContainerPosition and the jumps move silently.
 * frameTick, scheduled in onEnter, advances the timed movement and samples the drag for its final
 * speed. A new touch stops whatever movement is in progress.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kEdgeEpsilon = 0.01f;
// Exponent of the slowdown: after one second about 5% of the speed is left. From the top speed of
// 4000 it takes about 1.8 seconds to fall to the stop speed of 20.
constexpr float kGlideDecayPerSecond = 3.0f;
constexpr float kGlideMinSpeed = 100.0f;
constexpr float kGlideStopSpeed = 20.0f;
constexpr float kGlideMaxSpeed = 4000.0f;
constexpr size_t kVelocitySamples = 4;
const char* const kFrameKey = "engine.ui.scroll";

// The order must match the rows of the table in checkEdges, since both the table and edgeLatched_
// are indexed with it.
enum Edge { kTop, kBottom, kLeft, kRight };
}  // namespace

RefPtr<ScrollView> ScrollView::create() {
    return makeRef<ScrollView>();
}

ScrollView::ScrollView() : inner_(Layout::create()) {
    // Must name the base class: this class's own addChild would put inner_ into itself.
    Layout::addChild(inner_.get(), 0);
    setClippingEnabled(true);
    setTouchEnabled(true);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    schedule([this](float dt) { frameTick(dt); }, 0, kFrameKey);
}

// ---- children go to the inner container ---------------------------------------

void ScrollView::addChild(Node* child) {
    inner_->addChild(child);
}
void ScrollView::addChild(Node* child, int z) {
    inner_->addChild(child, z);
}
void ScrollView::addChild(Node* child, int z, int tag) {
    inner_->addChild(child, z, tag);
}
void ScrollView::addChild(Node* child, int z, const std::string& name) {
    inner_->addChild(child, z, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Content lives in inner_; anything else, inner_ included, is left to the base class.
    if (child && child->getParent() == inner_.get()) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildren(bool cleanup) {
    inner_->removeAllChildren(cleanup);
}

// ---- geometry -----------------------------------------------------------------

Vec2 ScrollView::minPosition() const {
    const Size inner = inner_->getContentSize();
    // Content 1000 tall in a view 400 tall gives y = -600. As y grows upwards, -600 shows the top
    // of the content and 0 its bottom. Content no larger than the view gives 0 and cannot move.
    return {std::min(0.0f, size_.width - inner.width), std::min(0.0f, size_.height - inner.height)};
}

Vec2 ScrollView::clampPosition(Vec2 p) const {
    const Vec2 lo = minPosition();
    return {std::clamp(p.x, lo.x, 0.0f), std::clamp(p.y, lo.y, 0.0f)};
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size old = inner_->getContentSize();
    // The container is never smaller than the view.
    const Size next(std::max(size.width, size_.width), std::max(size.height, size_.height));
    const Vec2 p = inner_->getPosition();
    inner_->setContentSize(next);
    // Keeps the top edge of the content in place. Growing from 1000 to 1200 at y = -600 gives
    // -800, which is again the top position in a view 400 tall.
    inner_->setPosition(clampPosition({p.x, p.y + old.height - next.height}));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // Keep the content where it was, measured from the view's top edge.
    const float grown = size_.height - viewHeight_;
    viewHeight_ = size_.height;
    inner_->setPositionY(inner_->getPositionY() + grown);
    // Applied again with its own size, to raise it to the new view size where needed and clamp the
    // position.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    // Sends no events and leaves a running auto scroll alone, whose next tick then sets its own
    // position.
    inner_->setPosition(clampPosition(position));
}

void ScrollView::jumpToTop() {
    setInnerContainerPosition({inner_->getPositionX(), minPosition().y});
}
void ScrollView::jumpToBottom() {
    setInnerContainerPosition({inner_->getPositionX(), 0});
}
void ScrollView::jumpToLeft() {
    setInnerContainerPosition({0, inner_->getPositionY()});
}
void ScrollView::jumpToRight() {
    setInnerContainerPosition({minPosition().x, inner_->getPositionY()});
}
void ScrollView::jumpToPercentVertical(float percent) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    // 0 is the top and 100 the bottom: with a minimum of -600, 25 percent gives -450.
    setInnerContainerPosition({inner_->getPositionX(), minPosition().y * (1 - p)});
}
void ScrollView::jumpToPercentHorizontal(float percent) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    // Not reversed as in the vertical case, because x = 0 is already the left edge.
    setInnerContainerPosition({minPosition().x * p, inner_->getPositionY()});
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), minPosition().y}, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    startAutoScroll({inner_->getPositionX(), 0}, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    startAutoScroll({0, inner_->getPositionY()}, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    startAutoScroll({minPosition().x, inner_->getPositionY()}, seconds, attenuated);
}
void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll({inner_->getPositionX(), minPosition().y * (1 - p)}, seconds, attenuated);
}
void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const float p = std::clamp(percent, 0.0f, 100.0f) / 100;
    startAutoScroll({minPosition().x * p, inner_->getPositionY()}, seconds, attenuated);
}

// ---- moving -------------------------------------------------------------------

Vec2 ScrollView::allowed(Vec2 d) const {
    // Drops the part of a movement that lies across the scroll direction; NONE leaves nothing.
    switch (direction_) {
        case ScrollViewDirection::VERTICAL:
            return {0, d.y};
        case ScrollViewDirection::HORIZONTAL:
            return {d.x, 0};
        case ScrollViewDirection::BOTH:
            return d;
        case ScrollViewDirection::NONE:
            break;
    }
    return {};
}

void ScrollView::moveContent(Vec2 delta) {
    RefGuard keep(this);
    const Vec2 before = inner_->getPosition();
    const Vec2 after = clampPosition(before + delta);
    inner_->setPosition(after);
    if (!(after == before)) notify(ScrollViewEventType::SCROLLING);
    // Gets the wanted step rather than the one made, so pushing against an edge counts even when
    // the content did not move.
    checkEdges(delta);
}

// Each edge is reported once when the content arrives at it (or is pushed
// against it), and again only after it has left that edge or a new touch
// began.
void ScrollView::checkEdges(Vec2 attempted) {
    const Vec2 p = inner_->getPosition();
    const Vec2 lo = minPosition();
    // Auto scrolls do not pass through allowed(), so they may move along an axis closed to
    // dragging, and its edges count meanwhile.
    const bool vertical = allowed({0, 1}).y != 0 || autoScrolling_;
    const bool horizontal = allowed({1, 0}).x != 0 || autoScrolling_;
    const struct {
        bool at;
        bool pushed;
        ScrollViewEventType event;
    } edges[4] = {
        {vertical && p.y <= lo.y + kEdgeEpsilon, attempted.y < 0,
         ScrollViewEventType::SCROLL_TO_TOP},
        {vertical && p.y >= -kEdgeEpsilon, attempted.y > 0, ScrollViewEventType::SCROLL_TO_BOTTOM},
        {horizontal && p.x >= -kEdgeEpsilon, attempted.x > 0, ScrollViewEventType::SCROLL_TO_LEFT},
        {horizontal && p.x <= lo.x + kEdgeEpsilon, attempted.x < 0,
         ScrollViewEventType::SCROLL_TO_RIGHT},
    };
    // Being at an edge is not enough, the step must also point towards it. Leaving an edge clears
    // its latch, which arms it for the next arrival.
    for (int e = kTop; e <= kRight; ++e) {
        if (!edges[e].at) {
            edgeLatched_[e] = false;
        } else if (edges[e].pushed && !edgeLatched_[e]) {
            edgeLatched_[e] = true;
            notify(edges[e].event);
        }
    }
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    gliding_ = false;
    // Clamped in advance so that the easing runs over the real distance instead of stalling at an
    // edge.
    target = clampPosition(target);
    if (seconds <= 0) {
        // Without a duration the move and its events happen inside this call. This also keeps
        // frameTick from dividing by a zero time.
        autoScrolling_ = false;
        moveContent(target - inner_->getPosition());
        notify(ScrollViewEventType::AUTOSCROLL_ENDED);
        return;
    }
    autoScrolling_ = true;
    autoStart_ = inner_->getPosition();
    autoTarget_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
}

void ScrollView::stopAutoScroll() {
    // Ends the movement where it is, without AUTOSCROLL_ENDED.
    autoScrolling_ = false;
    gliding_ = false;
}

void ScrollView::frameTick(float dt) {
    // Handlers called below may drop the last outside reference to this view.
    RefGuard keep(this);
    if (dragging_) {
        // A frame without movement is recorded too, so a finger that rests before lifting brings
        // the speed down; after four still frames it is zero.
        samples_.push_back({dragSinceFrame_, dt});
        if (samples_.size() > kVelocitySamples) samples_.erase(samples_.begin());
        dragSinceFrame_ = Vec2();
    }
    if (autoScrolling_) {
        autoElapsed_ += dt;
        const float t = std::min(1.0f, autoElapsed_ / autoTime_);
        // Fast at first, slow at the end: half of the time covers 1 - 0.125 = 0.875 of the way.
        const float eased = autoAttenuated_ ? 1 - (1 - t) * (1 - t) * (1 - t) : t;
        // Computed from the start point each time, so rounding errors do not add up over the
        // frames.
        const Vec2 next = autoStart_ + (autoTarget_ - autoStart_) * eased;
        moveContent(next - inner_->getPosition());
        if (t >= 1) {
            autoScrolling_ = false;
            notify(ScrollViewEventType::AUTOSCROLL_ENDED);
        }
    } else if (gliding_) {
        glide(dt);
    }
}

void ScrollView::glide(float dt) {
    const Vec2 before = inner_->getPosition();
    moveContent(velocity_ * dt);
    velocity_ = velocity_ * std::exp(-kGlideDecayPerSecond * dt);
    // An unchanged position means that the content has hit its limit, so the glide ends although
    // speed is left.
    if (inner_->getPosition() == before || velocity_.length() < kGlideStopSpeed) {
        gliding_ = false;
        notify(ScrollViewEventType::AUTOSCROLL_ENDED);
    }
}

void ScrollView::onDragEnded() {
    // Turns the sampled drag into a glide. Subclasses can end a drag in their own way, as PageView
    // does.
    if (!inertia_) return;
    Vec2 distance;
    float time = 0;
    for (const Sample& s : samples_) {
        distance = distance + s.distance;
        time += s.dt;
    }
    if (time <= 0) return;  // no frame ran during the drag: no speed to go on with
    // Four frames of 1/60 second with 10 units each make 40 / 0.0667, about 600 units a second,
    // which is enough to glide.
    Vec2 v = allowed(distance * (1 / time));
    const float speed = v.length();
    if (speed < kGlideMinSpeed) return;
    // Scales both axes alike, so the direction is kept.
    if (speed > kGlideMaxSpeed) v = v * (kGlideMaxSpeed / speed);
    velocity_ = v;
    gliding_ = true;
}

// ---- touches ------------------------------------------------------------------

void ScrollView::beginGesture() {
    stopAutoScroll();
    dragging_ = false;
    dragged_ = false;
    dragSinceFrame_ = Vec2();
    samples_.clear();
    // Lets a new touch report an edge at which the content already rests.
    for (bool& latched : edgeLatched_) latched = false;
}

void ScrollView::dragBy(Vec2 delta) {
    const Vec2 d = allowed(delta);
    dragSinceFrame_ = dragSinceFrame_ + d;
    moveContent(d);
}

// Follows a gesture that began on this view or on a widget inside it; the view's own touch
// handlers feed it as well. Until the drag threshold is passed, the touch stays with the sender.
void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::BEGAN:
            gestureStart_ = touch->getLocation();
            beginGesture();
            break;
        case TouchEventType::MOVED:
            if (!dragging_) {
                // Measured along the open axes, so a sideways slip over a vertical view does not
                // start a drag.
                if (allowed(touch->getLocation() - gestureStart_).length() <= dragThreshold_) break;
                dragging_ = dragged_ = true;
                // From here on the gesture is a scroll and no longer belongs to the touched
                // widget.
                sender->yieldTouchToAncestor();
            }
            // Uses the step since the last touch position, so the content does not jump by the
            // threshold distance when the drag starts.
            dragBy(touch->getDelta());
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            if (dragging_) {
                // Cleared first, so frameTick no longer takes samples for a drag that is over.
                dragging_ = false;
                onDragEnded();
            }
            break;
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    RefGuard keep(this);
    Layout::onTouchMoved(touch, event);
    interceptTouchEvent(TouchEventType::MOVED, this, touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    interceptTouchEvent(TouchEventType::ENDED, this, touch);
    Layout::onTouchEnded(touch, event);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    RefGuard keep(this);
    interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    Layout::onTouchCancelled(touch, event);
}

void ScrollView::notify(ScrollViewEventType type) {
    if (!callback_) return;
    RefGuard keep(this);
    // Calls a copy, because the handler may replace callback_ while it runs.
    auto callback = callback_;
    callback(this, type);
}

}  // namespace engine::ui
