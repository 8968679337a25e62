/*
 * Wraps a Label as a widget. Setters pass their value to label_, and those that can change its
 * extent then call fitToLabel, which offers the label's size as the widget's content size. Colour
 * takes another path: it is kept in the widget and reaches the label in onColorChanged.
 */
#include "engine/ui/Text.h"

#include "Utf8.h"

namespace engine::ui {

RefPtr<Text> Text::create(const std::string& text, const std::string& font, float fontSize,
                          const Size& area, TextHAlignment h, TextVAlignment v) {
    auto widget = makeRef<Text>();
    // Replaces the default label made by the constructor, so the anchor has to be set again.
    widget->label_ = Label::create(text, font, fontSize, area, h, v);
    widget->label_->setAnchorPoint(Vec2(0, 0));
    widget->fitToLabel();
    return widget;
}

Text::Text() : label_(Label::create("", "", 24)) {
    label_->setAnchorPoint(Vec2(0, 0));
}

void Text::fitToLabel() {
    setSizeFromContent(label_->getContentSize());
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    fitToLabel();
}

size_t Text::getStringLength() const {
    // Counts through the UTF-8 helper, because the string's own size would be in bytes.
    return utf8::length(label_->getString());
}

void Text::setFontName(const std::string& font) {
    label_->setFontName(font);
    fitToLabel();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    fitToLabel();
}

// The glyphs are rendered white and tinted, so a colour change costs no new
// rendering of the text.
void Text::setTextColor(const Color4B& color) {
    // Stored before setColor, because onColorChanged reads it when it updates the label.
    textAlpha_ = color.a;
    setColor(Color3B{color.r, color.g, color.b});
}

Color4B Text::getTextColor() const {
    return {color_.r, color_.g, color_.b, textAlpha_};
}

void Text::onColorChanged() {
    label_->setColor(color_);
    label_->setOpacity(textAlpha_);
}

void Text::setTextAreaSize(const Size& area) {
    label_->setDimensions(area);
    fitToLabel();
}

void Text::setTextHorizontalAlignment(TextHAlignment h) {
    label_->setHorizontalAlignment(h);
}

void Text::setTextVerticalAlignment(TextVAlignment v) {
    label_->setVerticalAlignment(v);
}

void Text::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    label_->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
