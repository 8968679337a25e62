#include "engine/ui/LoadingBar.h"

#include <algorithm>

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create(const std::string& fileName, float percent) {
    auto bar = makeRef<LoadingBar>();
    if (!fileName.empty()) bar->loadTexture(fileName);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::LoadingBar() : picture_(Picture::create()) {}

void LoadingBar::loadTexture(const std::string& fileName) {
    loadPicture(*picture_, fileName, true);
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    picture_->setFill(percent_ / 100, direction_ == LoadingBarDirection::RIGHT);
}

void LoadingBar::setDirection(LoadingBarDirection direction) {
    direction_ = direction;
    setPercent(percent_);
}

void LoadingBar::onSizeChanged() {
    picture_->setContentSize(size_);
}

void LoadingBar::onColorChanged() {
    picture_->setColor(color_);
}

void LoadingBar::drawRenderers(Renderer& renderer, const AffineTransform& transform,
                               float opacity) {
    picture_->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
