/*
 * Gives a node touch handling, a pressed or disabled look, and a drawing order. Between entering
 * and leaving the scene a touch-enabled widget holds one listener, whose events run through the
 * touch handlers. Each handler updates the touch flags, lets the ancestor widgets see the event,
 * and then tells the widget's own callbacks unless an ancestor has taken the touch over. Handlers
 * may remove widgets, so the code keeps itself alive and reads its flags again after calling out.
 */
#include "engine/ui/Widget.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Picture.h"

namespace engine::ui {

RefPtr<Widget> Widget::create() {
    return makeRef<Widget>();
}

Widget::Widget() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Widget::~Widget() {
    unregisterTouchListener();
}

// ---- state ------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    // Outside the scene only the flag changes; onEnter registers the listener later.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled && running_) {
        registerTouchListener();
    } else if (!enabled) {
        unregisterTouchListener();
    }
}

void Widget::setEnabled(bool enabled) {
    // Enabling also sets bright, so it replaces a look chosen earlier through setBright.
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright == bright_) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

Widget::Look Widget::currentLook() const {
    // Not being bright wins over a highlight: a dimmed widget that is pressed still shows
    // Disabled.
    if (!bright_) return Look::Disabled;
    return highlighted_ ? Look::Pressed : Look::Normal;
}

void Widget::setColor(const Color3B& color) {
    Node::setColor(color);
    onColorChanged();
}

void Widget::setContentSize(const Size& size) {
    // From here on loadPicture no longer fits the widget to its picture. setSizeFromContent leaves
    // this flag alone, so a size taken from a picture can still be replaced by the next one.
    customSize_ = true;
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::setSizeFromContent(const Size& size) {
    Node::setContentSize(size);
    onSizeChanged();
}

void Widget::loadPicture(Picture& picture, const std::string& fileName, bool sizesWidget) {
    picture.setTexture(fileName, true);
    if (sizesWidget && !customSize_) {
        setSizeFromContent(picture.getTextureSize());  // onSizeChanged sizes the pictures
    } else {
        picture.setContentSize(size_);
    }
}

Widget* Widget::getWidgetParent() const {
    // Plain nodes in between are skipped, so the result may be several levels up.
    for (Node* p = parent_; p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) return w;
    }
    return nullptr;
}

// ---- lifecycle ----------------------------------------------------------------

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerTouchListener();
}

void Widget::onExit() {
    unregisterTouchListener();
    // Leaving in the middle of a touch sends no CANCELED from here. With touching_ cleared, later
    // moves and ends of that touch return at once.
    touching_ = false;
    yielded_ = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::registerTouchListener() {
    // Both setTouchEnabled and onEnter may get here; a second listener would deliver each touch
    // twice.
    if (listener_) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                          this);
}

void Widget::unregisterTouchListener() {
    if (!listener_) return;
    // A widget may be destroyed when there is no director; then only the reference is dropped.
    if (Director::hasInstance()) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
    }
    listener_ = nullptr;
}

// ---- hit testing --------------------------------------------------------------

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, size_.width, size_.height).containsPoint(local);
}

bool Widget::isClippedOut(const Vec2& worldPoint) const {
    for (Widget* p = getWidgetParent(); p; p = p->getWidgetParent()) {
        // The qualified call skips overrides of hitTest, so a parent clips to its plain content
        // rectangle even if it accepts touches in another area.
        if (p->isClippingChildren() && !p->Widget::hitTest(worldPoint)) return true;
    }
    return false;
}

// ---- touches ----------------------------------------------------------------

bool Widget::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    if (!enabled_ || !isVisibleOnScreen() || !hitTest(p) || isClippedOut(p)) return false;
    RefGuard keep(this);
    touching_ = true;
    yielded_ = false;
    touchBegan_ = touchMoved_ = p;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, touch);
    // An ancestor may have yielded the touch to itself, or taken the widget off the scene, which
    // clears touching_ in onExit. Either way BEGAN is not sent.
    if (touching_ && !yielded_) dispatchTouchEvent(TouchEventType::BEGAN);
    // The touch stays claimed even after a yield, so its moves and end still arrive here and are
    // passed up to the ancestor that wants them.
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (!touching_) return;
    RefGuard keep(this);
    touchMoved_ = touch->getLocation();
    if (!yielded_) setHighlighted(hitTest(touchMoved_) && !isClippedOut(touchMoved_));
    propagateTouchEvent(TouchEventType::MOVED, touch);
    if (touching_ && !yielded_) dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (!touching_) return;
    RefGuard keep(this);
    touchEnded_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, touch);
    // Both values are read before the flags are cleared, because isReleaseInside answers false
    // once touching_ is false. If an ancestor's handler removed the widget, inside is false and
    // the callback gets CANCELED, not a click.
    const bool yielded = yielded_;
    const bool inside = isReleaseInside(touchEnded_);
    touching_ = false;
    yielded_ = false;
    setHighlighted(false);
    if (yielded) return;  // the ancestor's drag already cancelled it
    dispatchTouchEvent(inside ? TouchEventType::ENDED : TouchEventType::CANCELED);
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (!touching_) return;
    RefGuard keep(this);
    touchEnded_ = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, touch);
    const bool yielded = yielded_;
    touching_ = false;
    yielded_ = false;
    setHighlighted(false);
    if (!yielded) dispatchTouchEvent(TouchEventType::CANCELED);
}

bool Widget::isReleaseInside(const Vec2& p) const {
    return touching_ && !yielded_ && hitTest(p) && !isClippedOut(p);
}

void Widget::yieldTouchToAncestor() {
    // A repeated call does nothing, so CANCELED is sent once per touch. touching_ stays true so
    // that the handlers keep passing events to the ancestors.
    if (!touching_ || yielded_) return;
    yielded_ = true;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType, Widget*, Touch*) {}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouches_) return;
    // Collected first: a handler may take the tree apart under us.
    std::vector<RefPtr<Widget>> ancestors;
    // Nearest ancestor first. The references keep them alive through the loop, even when one
    // handler removes another.
    for (Widget* p = getWidgetParent(); p; p = p->getWidgetParent()) ancestors.emplace_back(p);
    for (auto& ancestor : ancestors) ancestor->interceptTouchEvent(type, this, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    RefGuard keep(this);
    if (touchCallback_) {
        auto callback = touchCallback_;  // the callback may replace itself
        callback(this, type);
    }
    // Read after the touch callback has run, so a click callback set or cleared there already
    // counts for this release.
    if (type == TouchEventType::ENDED && clickCallback_) {
        auto callback = clickCallback_;
        callback(this);
    }
}

// ---- drawing ----------------------------------------------------------------

void Widget::drawRenderers(Renderer&, const AffineTransform&, float) {}

void Widget::visitChildren(Renderer& renderer, const AffineTransform& world, float opacity) {
    size_t i = 0;
    // Children with negative z go under the widget's own draw: with z of -1, 0 and 2 the order is
    // -1, draw, 0, 2.
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i) {
        children_[i]->visit(renderer, world, opacity);
    }
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentTransform,
                   float parentOpacity) {
    if (!visible_) return;
    // visitChildren stops its first loop at the first z that is not negative, so the children must
    // be in order by then.
    sortChildrenIfNeeded();
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    // Opacity multiplies down the tree: 51 is 0.2, and under a parent at 0.5 it gives 0.1.
    const float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
    // Runs before visitChildren, so what it draws lies beneath even the children with negative z.
    drawRenderers(renderer, world, opacity);
    visitChildren(renderer, world, opacity);
}

}  // namespace engine::ui
