/*
 * Shows one Picture that follows the widget: the change hooks push size and colour into picture_,
 * and drawing is handed to it with the widget's transform and opacity.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

RefPtr<ImageView> ImageView::create(const std::string& fileName) {
    auto image = makeRef<ImageView>();
    // An empty name leaves picture_ in place without a texture, so loadTexture can fill it later.
    if (!fileName.empty()) image->loadTexture(fileName);
    return image;
}

ImageView::ImageView() : picture_(Picture::create()) {}

void ImageView::loadTexture(const std::string& fileName) {
    loadPicture(*picture_, fileName, true);
}

void ImageView::setCapInsets(const Rect& insets) {
    picture_->setCapInsets(insets);
}

void ImageView::onSizeChanged() {
    picture_->setContentSize(size_);
}

void ImageView::onColorChanged() {
    picture_->setColor(color_);
}

void ImageView::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    picture_->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
