/*
 * Draws an optional colour fill and an optional picture behind the child widgets, and can clip
 * those children to the widget's own rectangle. bgImage_ stays null until an image or cap insets
 * are set, so the code that uses it checks for null first.
 */
#include "engine/ui/Layout.h"

#include "engine/Renderer.h"

namespace engine::ui {

RefPtr<Layout> Layout::create() {
    return makeRef<Layout>();
}

Layout::Layout() {
    anchor_ = Vec2(0, 0);
}

void Layout::setBackGroundColor(const Color3B& color) {
    bgColor_ = color;
    hasBgColor_ = true;
}

void Layout::setBackGroundImage(const std::string& fileName) {
    if (fileName.empty()) {
        bgImage_ = nullptr;
        return;
    }
    if (!bgImage_) bgImage_ = Picture::create();
    bgImage_->setTexture(fileName, true);
    // A picture created just now has missed earlier onSizeChanged and onColorChanged calls, so it
    // is given the current size and colour here.
    bgImage_->setContentSize(size_);
    bgImage_->setColor(color_);
}

const std::string& Layout::getBackGroundImage() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return bgImage_ ? bgImage_->getFileName() : none;
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    // Insets may arrive before the image. The picture made here has no texture yet, and
    // setBackGroundImage reuses it.
    if (!bgImage_) bgImage_ = Picture::create();
    bgImage_->setCapInsets(insets);
}

void Layout::onSizeChanged() {
    if (bgImage_) bgImage_->setContentSize(size_);
}

void Layout::onColorChanged() {
    if (bgImage_) bgImage_->setColor(color_);
}

void Layout::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (hasBgColor_ && bgOpacity_ > 0) {
        // The two opacities multiply: widget opacity 0.5 with bgOpacity_ 128 gives 0.5 * 128 /
        // 255, about 0.25. The image below takes the widget opacity alone.
        renderer.fillRect(Rect(0, 0, size_.width, size_.height), transform,
                          modulation(bgColor_, opacity * static_cast<float>(bgOpacity_) / 255.0f));
    }
    if (bgImage_) bgImage_->visit(renderer, transform, opacity);
}

void Layout::visitChildren(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!clipping_) {
        Widget::visitChildren(renderer, transform, opacity);
        return;
    }
    // Push and pop must stay paired around the children, so an early return between them would
    // leave the clip active.
    renderer.pushClip(Rect(0, 0, size_.width, size_.height), transform);
    Widget::visitChildren(renderer, transform, opacity);
    renderer.popClip();
}

}  // namespace engine::ui
