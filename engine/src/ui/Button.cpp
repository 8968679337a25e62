/*
 * A push button made of three pictures, of which one is drawn according to the current look, with
 * a title label on top. Where a pressed or disabled picture is missing, the normal one stands in,
 * zoomed or greyed. Size and colour changes are passed on to the pictures at once, while title
 * text, size and font only set a flag, and the label is built when it is next needed.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

namespace {
// Halves each channel, rounding down: 255 becomes 127.
Color3B greyed(const Color3B& c) {
    return {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2),
            static_cast<uint8_t>(c.b / 2)};
}
}  // namespace

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    auto button = makeRef<Button>();
    button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button()
    : normal_(Picture::create()), pressed_(Picture::create()), disabled_(Picture::create()) {
    setTouchEnabled(true);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& fileName) {
    loadPicture(*normal_, fileName, true);
}

void Button::loadTexturePressed(const std::string& fileName) {
    loadPicture(*pressed_, fileName, false);
}

void Button::loadTextureDisabled(const std::string& fileName) {
    loadPicture(*disabled_, fileName, false);
    // Whether a disabled picture exists decides if the normal one is greyed, so the colour is
    // worked out again.
    onPressStateChanged();
}

void Button::setCapInsets(const Rect& insets) {
    normal_->setCapInsets(insets);
    pressed_->setCapInsets(insets);
    disabled_->setCapInsets(insets);
}

void Button::onSizeChanged() {
    normal_->setContentSize(size_);
    pressed_->setContentSize(size_);
    disabled_->setContentSize(size_);
}

// The normal picture isn't coloured directly, because it may have to stay greyed;
// onPressStateChanged() decides that.
void Button::onColorChanged() {
    pressed_->setColor(color_);
    disabled_->setColor(color_);
    onPressStateChanged();
}

void Button::onPressStateChanged() {
    // Grey only replaces a missing disabled picture. In any other look this puts the plain colour
    // back.
    const bool grey = currentLook() == Look::Disabled && !disabled_->getTexture();
    normal_->setColor(grey ? greyed(color_) : color_);
}

// ---- title --------------------------------------------------------------------

void Button::setTitleText(const std::string& text) {
    if (text == titleText_) return;
    titleText_ = text;
    titleDirty_ = true;
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    // Applied without a rebuild. If there is no label yet, getTitleRenderer() sets the stored
    // colour when it makes one.
    if (title_) title_->setColor(color);
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    titleDirty_ = true;
}

void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    titleDirty_ = true;
}

// The button owns the label, and a later change of text, size or font replaces it, so the pointer
// should not be kept. Null when the title is empty.
Label* Button::getTitleRenderer() {
    // Built late so that text, font and size set one after the other render once.
    if (titleDirty_) {
        titleDirty_ = false;
        title_ = titleText_.empty() ? nullptr : Label::create(titleText_, titleFont_, titleSize_);
        if (title_) title_->setColor(titleColor_);
    }
    return title_.get();
}

// ---- drawing ----------------------------------------------------------------

void Button::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    const Look look = currentLook();
    // The fallback when the look has no picture of its own.
    Picture* picture = normal_.get();
    if (look == Look::Pressed && pressed_->getTexture()) picture = pressed_.get();
    if (look == Look::Disabled && disabled_->getTexture()) picture = disabled_.get();
    AffineTransform at = transform;
    // Scales around the centre: move it to the origin, scale, move back. With a zoom of 0.1 on a
    // 100 by 40 button the corner (0, 0) lands on (-5, -2). The title uses the same transform and
    // grows along.
    if (look == Look::Pressed && !pressed_->getTexture() && zoomScale_ != 0) {
        const float s = 1 + zoomScale_;
        const Vec2 c(size_.width / 2, size_.height / 2);
        at = transform * AffineTransform::translation(c.x, c.y) * AffineTransform::scaling(s, s) *
             AffineTransform::translation(-c.x, -c.y);
    }
    picture->visit(renderer, at, opacity);
    if (Label* title = getTitleRenderer()) {
        // Set on every draw, so the title stays centred after a resize or a rebuild.
        title->setPosition(size_.width / 2, size_.height / 2);
        title->visit(renderer, at, opacity);
    }
}

}  // namespace engine::ui
