#pragma once
// The base of every interface widget: a node that can take touches.
//
// A touch-enabled widget registers its own one-finger listener while it is
// on the running scene (top-most widget first, swallowing by default). A
// touch begins on a widget when the point lies inside its rectangle (after
// its position, anchor, scale, rotation and those of every parent) and
// inside every clipping ancestor, and the widget is enabled and visible.
// Presses act on release: a release inside gives ENDED and the click, a
// release outside gives CANCELED and no click.
//
// Touches are also shown to the ancestor widgets (nearest first), so that a
// scroll view can take a drag over from a button inside it: the button then
// gets CANCELED and sees nothing more of that touch.
//
// Internal pictures and labels of a widget (its "renderers") are drawn
// before any child, so children always lie on top of a widget's own look.
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/Events.h"
#include "engine/Node.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace engine::ui {

class Picture;

enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

class Widget : public Node {
  public:
    using TouchEventType = ui::TouchEventType;
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static RefPtr<Widget> create();
    Widget();
    ~Widget() override;

    // Touch. A widget that is not touch enabled lets touches through.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Bright false shows the disabled look without refusing touches.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a finger is down on the widget and still over it.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether ancestors (scroll views) are shown this widget's touches.
    void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouches_; }

    // One callback each; setting one replaces the previous.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // True when the design-space point lies inside the widget's rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // True when some clipping ancestor hides the point.
    bool isClippedOut(const Vec2& worldPoint) const;
    // Whether this widget clips its children to its rectangle.
    virtual bool isClippingChildren() const { return false; }

    // Where the current (or last) touch began, moved and ended.
    Vec2 getTouchBeganPosition() const { return touchBegan_; }
    Vec2 getTouchMovePosition() const { return touchMoved_; }
    Vec2 getTouchEndPosition() const { return touchEnded_; }

    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

    // An ancestor that starts dragging takes the current touch over: this
    // widget gets CANCELED now and ignores the rest of the touch.
    void yieldTouchToAncestor();
    bool hasYieldedTouch() const { return yielded_; }

    void onEnter() override;
    void onExit() override;
    void setColor(const Color3B& color) override;
    void setContentSize(const Size& size) override;
    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               float parentOpacity) override;

  protected:
    // Listener handlers; subclasses extend them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Called for touches of a descendant (or the widget's own, for scroll
    // views that handle both the same way).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // The look changed between normal, pressed and disabled.
    virtual void onPressStateChanged() {}
    virtual void onSizeChanged() {}
    virtual void onColorChanged() {}
    // Draws the widget's own pictures under its children.
    virtual void drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity);
    // Draws the children (and draw()) in z order; Layout wraps it in a clip.
    virtual void visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity);

    // Sends the event to the touch callback and, for ENDED, the click.
    void dispatchTouchEvent(TouchEventType type);
    // True when the touch in progress, released at the point, is a press
    // of this widget (not taken over, released inside).
    bool isReleaseInside(const Vec2& worldPoint) const;
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    // Sets the content size without marking it as chosen by the user.
    void setSizeFromContent(const Size& size);
    bool hasCustomSize() const { return customSize_; }
    // Loads one of the widget's pictures. A picture that sizes the widget
    // gives it its own size unless the widget has a size of its own; any
    // other picture is drawn over the widget's size.
    void loadPicture(Picture& picture, const std::string& fileName, bool sizesWidget);
    // The look to show: disabled (not bright), pressed (highlighted) or normal.
    enum class Look { Normal, Pressed, Disabled };
    Look currentLook() const;

  private:
    void registerTouchListener();
    void unregisterTouchListener();

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool propagateTouches_ = true;
    bool yielded_ = false;
    bool customSize_ = false;
    bool touching_ = false;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine::ui
