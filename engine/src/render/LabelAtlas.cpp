/*
 * Draws text from a picture that holds a grid of equally large character cells, starting at
 * startChar_ and running row by row. The setters only keep the text and the content size in step;
 * draw() looks up the cell for each byte and issues one texture draw for it.
 */
#include "engine/LabelAtlas.h"

#include "engine/Renderer.h"

namespace engine {

RefPtr<LabelAtlas> LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                      int itemWidth, int itemHeight, char startChar) {
    auto label = makeRef<LabelAtlas>();
    label->setCharMap(charMapFile, itemWidth, itemHeight, startChar);
    label->setString(text);
    return label;
}

LabelAtlas::LabelAtlas() { anchor_ = Vec2(0, 0); }

void LabelAtlas::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                            char startChar) {
    texture_ = TextureCache::getInstance()->addImage(charMapFile);
    // At least 1, because draw() divides by the cell size.
    itemWidth_ = itemWidth > 0 ? itemWidth : 1;
    itemHeight_ = itemHeight > 0 ? itemHeight : 1;
    startChar_ = startChar;
    // The content size depends on the cell size, so it is worked out again for the current text.
    setString(text_);
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // Counts bytes, not characters: a UTF-8 letter of two bytes takes two cells.
    setContentSize(Size(static_cast<float>(itemWidth_ * static_cast<int>(text_.size())),
                        static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0 || texture_->isPlaceholder()) return;
    const int perRow = std::max(1, texture_->getPixelsWide() / itemWidth_);
    const int rows = std::max(1, texture_->getPixelsHigh() / itemHeight_);
    const Color4B mod = modulation(color_, opacity);
    for (size_t i = 0; i < text_.size(); ++i) {
        // Compared as unsigned, so bytes above 127 don't turn negative. With '0' as the start, '7'
        // gives 7.
        const int index = static_cast<unsigned char>(text_[i]) - static_cast<unsigned char>(startChar_);
        // A byte outside the grid draws nothing but keeps its place, since the offset below comes
        // from i.
        if (index < 0 || index >= perRow * rows) continue;
        // Index 7 with four cells of 12 by 16 per row is column 3, row 1, so the source starts at
        // (36, 16).
        const Rect source(static_cast<float>((index % perRow) * itemWidth_),
                          static_cast<float>((index / perRow) * itemHeight_),
                          static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        const AffineTransform at =
            transform * AffineTransform::translation(static_cast<float>(i) * itemWidth_, 0);
        renderer.drawTexture(*texture_, source, source.size, at, mod, false, false);
    }
}

}  // namespace engine
