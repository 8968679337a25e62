/*
 * Draws a texture stretched to the content size, optionally as a nine-slice and optionally filled
 * from one side. setTexture and setFill store the state, and draw turns it into renderer calls. A
 * plain picture is cropped to the filled part, while a nine-sliced one is laid out anew in the
 * narrower width, so its caps keep their size as long as they fit.
 */
#include "engine/ui/Picture.h"

#include <algorithm>

#include "engine/Renderer.h"

namespace engine::ui {

RefPtr<Picture> Picture::create(const std::string& fileName) {
    auto picture = makeRef<Picture>();
    picture->setTexture(fileName);
    return picture;
}

Picture::Picture() = default;

void Picture::setTexture(const std::string& fileName, bool keepSize) {
    fileName_ = fileName;
    texture_ = fileName.empty() ? nullptr : TextureCache::getInstance()->addImage(fileName);
    // With keepSize the new texture is stretched to the present size; otherwise the picture takes
    // the texture's own size.
    if (!keepSize) setContentSize(getTextureSize());
}

void Picture::setFill(float fraction, bool fromRight) {
    fill_ = std::clamp(fraction, 0.0f, 1.0f);
    fillFromRight_ = fromRight;
}

void Picture::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0 || fill_ <= 0) return;
    const float width = size_.width * fill_;
    // Filling from the right moves the drawn part, not the node. With width 200 and fill 0.25, 50
    // units are drawn starting at x 150.
    const float x0 = fillFromRight_ ? size_.width - width : 0;
    const AffineTransform at = transform * AffineTransform::translation(x0, 0);
    const Color4B mod = modulation(color_, opacity);
    if (isNineSliced()) {
        drawNineSlice(renderer, at, mod, width);
        return;
    }
    const Size tex = getTextureSize();
    const float srcW = tex.width * fill_;
    // The source is cropped by the same fraction, which keeps the scale unchanged: a texture 100
    // wide at fill 0.25 from the right gives the columns 75 to 100.
    const float srcX = fillFromRight_ ? tex.width - srcW : 0;
    renderer.drawTexture(*texture_, Rect(srcX, 0, srcW, tex.height), Size(width, size_.height), at,
                         mod, false, false);
}

namespace {
// Splits a source length into caps and centre, and the destination length
// likewise; caps shrink together when the destination is too small for them.
struct Bands {
    // Four borders enclose three bands; band i runs from entry i to entry i + 1.
    float src[4];
    float dst[4];
};

Bands splitBands(float srcLength, float lowCap, float highCap, float dstLength) {
    lowCap = std::clamp(lowCap, 0.0f, srcLength);
    // The high cap gets what the low cap left over, so the source centre cannot become negative.
    highCap = std::clamp(highCap, 0.0f, srcLength - lowCap);
    float dLow = lowCap, dHigh = highCap;
    if (lowCap + highCap > dstLength && lowCap + highCap > 0) {
        // Caps of 20 and 30 in a destination of 25 give k = 0.5, so they become 10 and 15 and the
        // centre has no width.
        const float k = dstLength / (lowCap + highCap);
        dLow *= k;
        dHigh *= k;
    }
    return {{0, lowCap, srcLength - highCap, srcLength}, {0, dLow, dstLength - dHigh, dstLength}};
}
}  // namespace

void Picture::drawNineSlice(Renderer& renderer, const AffineTransform& transform, Color4B mod,
                            float width) {
    const Size tex = getTextureSize();
    const float right = tex.width - capInsets_.getMaxX();
    const float bottom = tex.height - capInsets_.getMaxY();
    const Bands cols = splitBands(tex.width, capInsets_.origin.x, right, width);
    // Rows run top-down in the picture and bottom-up on the screen.
    const Bands rows = splitBands(tex.height, capInsets_.origin.y, bottom, size_.height);
    for (int r = 0; r < 3; ++r) {
        const float srcH = rows.src[r + 1] - rows.src[r];
        const float dstH = rows.dst[r + 1] - rows.dst[r];
        if (srcH <= 0 || dstH <= 0) continue;
        // Flips the row: with height 100, a top row covering 0 to 20 is drawn at y 80.
        const float dstY = size_.height - rows.dst[r + 1];
        for (int c = 0; c < 3; ++c) {
            const float srcW = cols.src[c + 1] - cols.src[c];
            const float dstW = cols.dst[c + 1] - cols.dst[c];
            if (srcW <= 0 || dstW <= 0) continue;
            renderer.drawTexture(
                *texture_, Rect(cols.src[c], rows.src[r], srcW, srcH), Size(dstW, dstH),
                transform * AffineTransform::translation(cols.dst[c], dstY), mod, false, false);
        }
    }
}

}  // namespace engine::ui
