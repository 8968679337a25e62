/*
 * Shows part of a sprite's picture according to a percentage, either as a bar or as a clockwise
 * sweep. The sprite only supplies the texture and its rectangle; the timer draws its own triangles
 * in its own size and colour. Both shapes go through one helper that ties texture coordinates to
 * position, so the picture is uncovered in place and not squeezed.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Renderer.h"

namespace engine {

RefPtr<ProgressTimer> ProgressTimer::create(Sprite* sprite) {
    auto timer = makeRef<ProgressTimer>();
    timer->sprite_ = sprite;
    // Taken once here; a later change to the sprite's size does not reach the timer.
    if (sprite) timer->setContentSize(sprite->getContentSize());
    return timer;
}

ProgressTimer::ProgressTimer() { anchor_ = Vec2(0.5f, 0.5f); }

void ProgressTimer::setPercentage(float percent) { percent_ = std::clamp(percent, 0.0f, 100.0f); }

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!sprite_ || !sprite_->getTexture() || percent_ <= 0 || opacity <= 0) return;
    Texture2D& tex = *sprite_->getTexture();
    const Rect src = sprite_->getTextureRect();
    const float w = size_.width, h = size_.height;
    const float tw = static_cast<float>(std::max(1, tex.getPixelsWide()));
    const float th = static_cast<float>(std::max(1, tex.getPixelsHigh()));
    const Color4B mod = modulation(color_, opacity);
    // Local point -> vertex with the matching texture coordinate.
    auto vertex = [&](float x, float y) {
        // A rectangle at x 32, 64 wide, in a texture 128 wide: the middle of the timer gives (32 +
        // 32) / 128 = 0.5. The lower limit of 1 avoids a division by zero for an empty size.
        const float u = (src.origin.x + x / std::max(1.0f, w) * src.size.width) / tw;
        // Local y grows upwards but picture rows run downwards, hence 1 - y / h.
        const float v = (src.origin.y + (1 - y / std::max(1.0f, h)) * src.size.height) / th;
        return Renderer::Vertex{{x, y}, {u, v}, mod};
    };
    if (type_ == Type::Bar) {
        const float f = percent_ / 100.0f;
        Rect r(0, 0, w, h);
        // Fills from the bottom, or from the top when reversed. At 25 percent of a height of 80
        // the strip is 20 high and starts at 0, or at 60 reversed. The horizontal case does the
        // same from left or right.
        if (vertical_) {
            r.size.height = h * f;
            if (reverse_) r.origin.y = h - r.size.height;
        } else {
            r.size.width = w * f;
            if (reverse_) r.origin.x = w - r.size.width;
        }
        const Renderer::Vertex quad[6] = {
            vertex(r.getMinX(), r.getMinY()), vertex(r.getMaxX(), r.getMinY()),
            vertex(r.getMaxX(), r.getMaxY()), vertex(r.getMinX(), r.getMinY()),
            vertex(r.getMaxX(), r.getMaxY()), vertex(r.getMinX(), r.getMaxY())};
        renderer.drawTriangles(&tex, quad, 6, transform);
        return;
    }
    // Radial: a fan around the centre from twelve o'clock, clockwise, clipped
    // to the sprite's rectangle by projecting each ray onto the border.
    const float cx = w / 2, cy = h / 2;
    auto border = [&](float angle) {
        // Sine for x and cosine for y make angle 0 point up and growing angles turn clockwise.
        const float dx = std::sin(angle), dy = std::cos(angle);
        const float sx = std::abs(dx) > 1e-6f ? cx / std::abs(dx) : 1e9f;
        const float sy = std::abs(dy) > 1e-6f ? cy / std::abs(dy) : 1e9f;
        // The nearer of the two borders is the one the ray hits first. In a 100 by 100 square a
        // ray at 45 degrees reaches both at about 70.7, the corner (100, 100). A ray parallel to a
        // border gets a huge distance for it and so never picks it.
        const float s = std::min(sx, sy);
        return vertex(cx + dx * s, cy + dy * s);
    };
    constexpr int kSteps = 64;
    const float sweep = 2 * 3.14159265f * percent_ / 100.0f;
    // A full circle has 64 slices, 25 percent has 16, and 1 percent rounds up to one.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * percent_ / 100.0f)));
    std::vector<Renderer::Vertex> fan;
    fan.reserve(static_cast<size_t>(steps) * 3);
    for (int i = 0; i < steps; ++i) {
        // Neighbouring slices share a ray, so there are no gaps, and the last one ends exactly at
        // the sweep.
        const float a0 = sweep * static_cast<float>(i) / steps;
        const float a1 = sweep * static_cast<float>(i + 1) / steps;
        fan.push_back(vertex(cx, cy));
        fan.push_back(border(a0));
        fan.push_back(border(a1));
    }
    renderer.drawTriangles(&tex, fan.data(), static_cast<int>(fan.size()), transform);
}

}  // namespace engine
