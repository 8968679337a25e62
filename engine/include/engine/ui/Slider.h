#pragma once
// A slider: a bar, a progress picture filling it from the left up to the
// percentage, and a ball at that point (normal, pressed, disabled forms).
// Touching the bar or the ball moves the ball there; dragging moves it on.
// Only the user's moves report ON_PERCENTAGE_CHANGED; setPercent reports
// nothing, so code that keeps a slider in step with a list never loops.
// Rotate it by 90 degrees for an upright slider. Its drags are its own:
// scroll views around it do not take them over.

#include <functional>
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class SliderEventType {
    ON_PERCENTAGE_CHANGED,
    ON_SLIDEBALL_DOWN,
    ON_SLIDEBALL_UP,
    ON_SLIDEBALL_CANCEL
};

class Slider : public Widget {
  public:
    using EventType = SliderEventType;
    using Callback = std::function<void(Ref* sender, SliderEventType type)>;

    static RefPtr<Slider> create(const std::string& bar = "", const std::string& ball = "");
    Slider();

    void loadBarTexture(const std::string& fileName);
    void loadProgressBarTexture(const std::string& fileName);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");
    void setCapInsets(const Rect& insets);

    // 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

    bool hitTest(const Vec2& worldPoint) const override;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onSizeChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    void followTouch(const Vec2& worldPoint);
    void notify(SliderEventType type);
    Picture* currentBall() const;

    RefPtr<Picture> bar_, progress_, ball_, ballPressed_, ballDisabled_;
    float percent_ = 0;
    Callback callback_;
};

}  // namespace engine::ui
