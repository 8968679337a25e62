#pragma once
// A clipping panel whose content (the inner container) can be dragged
// vertically, horizontally or both. Children added to the scroll view go to
// the inner container. The inner container is at least as large as the
// view; its position runs from (view - inner) to 0 on each axis, so
// (0, viewHeight - innerHeight) shows the top-left of the content.
//
// A drag starting on a widget inside (a button) scrolls once the finger has
// moved further than the drag threshold along a scrollable axis: the
// widget gets CANCELED and never acts. A tap presses it as usual. The scroll
// view's own touch callback follows the same rule (a drag ends in CANCELED,
// a tap in ENDED and a click). After a drag the content glides on with the
// speed of the last frames (inertia) unless that is switched off.
//
// Vertical percentages run from 0 (top) to 100 (bottom), horizontal ones
// from 0 (left) to 100 (right).

#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

enum class ScrollViewDirection { NONE, VERTICAL, HORIZONTAL, BOTH };

enum class ScrollViewEventType {
    SCROLL_TO_TOP,  // the content reached (or was pushed against) its top
    SCROLL_TO_BOTTOM,
    SCROLL_TO_LEFT,
    SCROLL_TO_RIGHT,
    SCROLLING,         // the content moved
    AUTOSCROLL_ENDED,  // a scrollTo... or a glide came to its end
};

class ScrollView : public Layout {
  public:
    using Direction = ScrollViewDirection;
    using EventType = ScrollViewEventType;
    using Callback = std::function<void(Ref* sender, ScrollViewEventType type)>;

    static constexpr float kDefaultDragThreshold = 16;

    static RefPtr<ScrollView> create();
    ScrollView();

    void setDirection(ScrollViewDirection direction) { direction_ = direction; }
    ScrollViewDirection getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return inner_.get(); }
    // Grows to the view's size where smaller; keeps the top edge in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return inner_->getContentSize(); }
    // Clamped to the scrollable range.
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // Scrolls over `seconds` (easing out when attenuated).
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToLeft(float seconds, bool attenuated = true);
    void scrollToRight(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated = true);
    void stopAutoScroll();
    // True while the user drags or the content moves by itself.
    bool isScrolling() const { return dragging_ || autoScrolling_ || gliding_; }

    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    // How far (design units) a finger must move before a drag starts.
    void setDragThreshold(float distance) { dragThreshold_ = distance; }
    float getDragThreshold() const { return dragThreshold_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    // Children go to the inner container.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren(bool cleanup = true) override;

    void onEnter() override;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;

    // The finger left after a drag; starts the glide. Page views snap instead.
    virtual void onDragEnded();
    // True when the current (or last) touch became a drag.
    bool wasDragged() const { return dragged_; }
    // Lowest positions of the inner container (both 0 or below).
    Vec2 minPosition() const;
    Vec2 clampPosition(Vec2 position) const;
    // Moves the content to a position over `seconds`.
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void notify(ScrollViewEventType type);

  private:
    void frameTick(float dt);
    void beginGesture();
    void dragBy(Vec2 delta);
    // Moves the content by delta (clamped) and reports edges and movement.
    void moveContent(Vec2 delta);
    Vec2 allowed(Vec2 delta) const;
    void checkEdges(Vec2 attempted);
    void glide(float dt);

    struct Sample {
        Vec2 distance;
        float dt;
    };

    RefPtr<Layout> inner_;
    ScrollViewDirection direction_ = ScrollViewDirection::VERTICAL;
    float viewHeight_ = 0;
    float dragThreshold_ = kDefaultDragThreshold;
    bool inertia_ = true;
    Callback callback_;

    // The current touch.
    Vec2 gestureStart_;
    bool dragging_ = false;
    bool dragged_ = false;
    Vec2 dragSinceFrame_;
    std::vector<Sample> samples_;
    bool edgeLatched_[4] = {false, false, false, false};

    // Moving by itself.
    bool gliding_ = false;
    Vec2 velocity_;
    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
};

}  // namespace engine::ui
