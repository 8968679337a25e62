/*
 * Shows progress by cutting the renderer's picture: percent is clamped to 0..100 and passed on as
 * a fraction, so 25 becomes 0.25.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create(const std::string& fileName, float percent) {
    auto bar = makeRef<LoadingBar>();
    if (!fileName.empty()) bar->loadTexture(fileName);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() {
    setPercent(0);
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    getRenderer()->setFill(percent_ / 100, direction_ == LoadingBarDirection::RIGHT);
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    direction_ = direction;
    // Sends the stored percent again, because the fill side travels with it.
    setPercent(percent_);
}

}  // namespace engine::ui
