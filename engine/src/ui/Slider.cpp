/*
 * Lets the user choose a percentage by dragging a ball along a bar. Touches go to followTouch,
 * which converts the position to a percent, stores it with setPercent and then reports it.
 * drawRenderers paints bar, progress and ball in that order and derives the ball's place from
 * percent_ each time. Setting the percent from code raises no event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine::ui {

RefPtr<Slider> Slider::create(const std::string& bar, const std::string& ball) {
    auto slider = makeRef<Slider>();
    slider->loadBarTexture(bar);
    slider->loadSlidBallTextures(ball);
    return slider;
}

Slider::Slider()
    : bar_(Picture::create()),
      progress_(Picture::create()),
      ball_(Picture::create()),
      ballPressed_(Picture::create()),
      ballDisabled_(Picture::create()) {
    // Centred anchors let the ball's position be the point on the bar that it marks.
    for (Picture* b : {ball_.get(), ballPressed_.get(), ballDisabled_.get()}) {
        b->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    setTouchEnabled(true);
    setPropagateTouchEvents(false);
}

void Slider::loadBarTexture(const std::string& fileName) {
    loadPicture(*bar_, fileName, true);
}

void Slider::loadProgressBarTexture(const std::string& fileName) {
    loadPicture(*progress_, fileName, false);
    // Applies the present percent to the new picture, which may be loaded after the value was set.
    progress_->setFill(percent_ / 100);
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    ball_->setTexture(normal);
    ballPressed_->setTexture(pressed);
    ballDisabled_->setTexture(disabled);
}

void Slider::setCapInsets(const Rect& insets) {
    bar_->setCapInsets(insets);
    progress_->setCapInsets(insets);
}

void Slider::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    progress_->setFill(percent_ / 100);
}

void Slider::onSizeChanged() {
    bar_->setContentSize(size_);
    progress_->setContentSize(size_);
}

Picture* Slider::currentBall() const {
    const Look look = currentLook();
    // A state without a texture of its own falls back to the normal ball.
    if (look == Look::Pressed && ballPressed_->getTexture()) return ballPressed_.get();
    if (look == Look::Disabled && ballDisabled_->getTexture()) return ballDisabled_.get();
    return ball_.get();
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball may stand out of the bar.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size ball = ball_->getContentSize();
    // At 0 percent on a bar 200 by 20, a ball of 40 by 40 covers x -20 to 20 and y -10 to 30, so
    // half of it lies outside the bar. The normal ball's size counts, whichever ball is drawn.
    const Vec2 at(size_.width * percent_ / 100, size_.height / 2);
    return Rect(at.x - ball.width / 2, at.y - ball.height / 2, ball.width, ball.height)
        .containsPoint(local);
}

void Slider::followTouch(const Vec2& worldPoint) {
    // A slider without width has no scale to read a percent from.
    if (size_.width <= 0) return;
    const float x = convertToNodeSpace(worldPoint).x;
    // A touch at x = 50 on a width of 200 gives 25. Positions beyond the ends are clamped by
    // setPercent, and the event is sent even if the value stays the same.
    setPercent(x / size_.width * 100);
    notify(SliderEventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // notify takes no guard itself, so the touch handlers hold the slider while callbacks run.
    RefGuard keep(this);
    // The press is reported before the value jumps to the finger, so a handler can still read the
    // old percent.
    notify(SliderEventType::ON_SLIDEBALL_DOWN);
    followTouch(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchMoved(touch, event);
    setHighlighted(true);  // the ball stays held wherever the finger goes
    followTouch(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    notify(SliderEventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchCancelled(touch, event);
    notify(SliderEventType::ON_SLIDEBALL_CANCEL);
}

void Slider::notify(SliderEventType type) {
    if (!callback_) return;
    auto callback = callback_;
    callback(this, type);
}

void Slider::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    bar_->visit(renderer, transform, opacity);
    progress_->visit(renderer, transform, opacity);
    Picture* ball = currentBall();
    // Placed at drawing time, so changes of percent or size need not move the ball.
    ball->setPosition(size_.width * percent_ / 100, size_.height / 2);
    ball->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
