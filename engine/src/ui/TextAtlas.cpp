/*
 * Wraps a LabelAtlas, which draws text from a character map, as a widget that takes its content
 * size from the text.
 */
#include "engine/ui/TextAtlas.h"

namespace engine::ui {

RefPtr<TextAtlas> TextAtlas::create(const std::string& text, const std::string& charMapFile,
                                    int itemWidth, int itemHeight, char startChar) {
    auto widget = makeRef<TextAtlas>();
    // Without a map file the text is not applied either, and the widget stays as constructed.
    if (!charMapFile.empty()) {
        widget->setProperty(text, charMapFile, itemWidth, itemHeight, startChar);
    }
    return widget;
}

TextAtlas::TextAtlas() : atlas_(makeRef<LabelAtlas>()) {}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, char startChar) {
    // The map goes first, because setString measures the text right afterwards.
    atlas_->setCharMap(charMapFile, itemWidth, itemHeight, startChar);
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    atlas_->setString(text);
    setSizeFromContent(atlas_->getContentSize());
}

void TextAtlas::onColorChanged() {
    atlas_->setColor(color_);
}

void TextAtlas::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    atlas_->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
