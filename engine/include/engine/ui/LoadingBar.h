#pragma once
// A bar: a picture widget that shows a percentage of its picture, filling
// from the left (LEFT) or from the right (RIGHT). Without a size of its own
// it takes the picture's size; with one the picture is stretched or
// nine-sliced.

#include <string>

#include "engine/ui/ImageView.h"

namespace engine::ui {

enum class LoadingBarDirection { LEFT, RIGHT };

class LoadingBar : public ImageView {
  public:
    using Direction = LoadingBarDirection;

    static RefPtr<LoadingBar> create(const std::string& fileName = "", float percent = 0);
    LoadingBar();

    // 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction);
    LoadingBarDirection getDirection() const { return direction_; }

  private:
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::LEFT;
};

}  // namespace engine::ui
