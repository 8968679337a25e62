/*
 * Draws textures, filled rectangles and triangles through an SDL_Renderer. Positions go through
 * the caller's transform into design coordinates, and toPixels() maps those to target pixels with
 * the values from setMapping(), which therefore has to come before drawing. SDL textures are made
 * on first use by upload() and stored in the Texture2D under this renderer's id. Clips form a
 * stack whose top is the area in force; beginFrame() empties it.
 */
#include "SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/Texture2D.h"

namespace engine {

namespace {
// Ids are not reused, unlike addresses, so a new renderer cannot pick up an upload stored for an
// earlier one.
std::atomic<uint64_t> gNextRendererId{1};

void destroyUpload(void* handle) { SDL_DestroyTexture(static_cast<SDL_Texture*>(handle)); }

bool nearlyZero(float v) { return std::fabs(v) < 1e-4f; }
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), id_(gNextRendererId++) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// The uploads were created with renderer_, so this object has to be destroyed before the
// SDL_Renderer is.
SdlRenderer::~SdlRenderer() { Texture2D::forgetRenderer(id_); }

void SdlRenderer::setMapping(const Rect& viewport, float scaleX, float scaleY, float designHeight) {
    viewport_ = viewport;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    designHeight_ = designHeight;
}

void SdlRenderer::beginFrame(Color4B clear) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
}

// Returns null when the texture has no surface or SDL cannot create one from it. Failures are not
// stored, so the next draw tries again.
SDL_Texture* SdlRenderer::upload(Texture2D& texture) {
    if (void* existing = texture.getUpload(id_)) return static_cast<SDL_Texture*>(existing);
    auto* surface = static_cast<SDL_Surface*>(texture.getSurface());
    if (!surface) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // The window rarely shows the design area at a whole scale: filtered, a
    // one-pixel line stays one even line instead of turning 1 or 2 wide.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    texture.setUpload(id_, tex, destroyUpload);
    return tex;
}

SDL_FPoint SdlRenderer::toPixels(const AffineTransform& t, Vec2 p) const {
    const Vec2 d = t.apply(p);
    // Design y grows upward, pixel y downward. With design height 1280, scale 0.5 and viewport y
    // 20, a point at y 100 lands at 20 + 1180 * 0.5 = 610.
    return {viewport_.origin.x + d.x * scaleX_, viewport_.origin.y + (designHeight_ - d.y) * scaleY_};
}

void SdlRenderer::drawTexture(Texture2D& texture, const Rect& source, const Size& size,
                              const AffineTransform& t, Color4B mod, bool flipX, bool flipY) {
    if (size.width <= 0 || size.height <= 0 || mod.a == 0) return;
    SDL_Texture* tex = upload(texture);
    if (!tex) return;
    // Modulation and blend mode live on the shared SDL texture and outlast this call, so each draw
    // sets them again.
    SDL_SetTextureColorMod(tex, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(tex, mod.a);
    // Opaque pictures at full opacity are copied, not blended: much cheaper
    // for full-screen backgrounds in software.
    SDL_SetTextureBlendMode(tex, texture.isOpaque() && mod.a == 255 ? SDL_BLENDMODE_NONE
                                                                    : SDL_BLENDMODE_BLEND);
    const SDL_Rect src{static_cast<int>(source.origin.x), static_cast<int>(source.origin.y),
                       static_cast<int>(source.size.width), static_cast<int>(source.size.height)};

    // Local axes in target pixels: x to the right, y toward the top of the quad.
    const SDL_FPoint p00 = toPixels(t, {0, 0});
    const SDL_FPoint p10 = toPixels(t, {size.width, 0});
    const SDL_FPoint p01 = toPixels(t, {0, size.height});
    const float uxX = p10.x - p00.x, uxY = p10.y - p00.y;
    const float uyX = p01.x - p00.x, uyY = p01.y - p00.y;
    // The caller's flips are the start; mirroring found in the transform is XORed in, so a
    // mirrored node drawn with the same flip comes out the right way round.
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);

    if (nearlyZero(uxY) && nearlyZero(uyX)) {
        // Axis-aligned: the common case, and the fastest path in software.
        if (uxX < 0) flip ^= SDL_FLIP_HORIZONTAL;
        // An upright quad has its y axis pointing up the screen, so uyY is negative; a positive
        // value means it is upside down.
        if (uyY > 0) flip ^= SDL_FLIP_VERTICAL;
        // Edges on whole pixels, each rounded once: pieces that meet (the
        // slices of a stretched frame) leave no gap between them at any scale.
        const float x0 = std::round(std::min(p00.x, p10.x));
        const float y0 = std::round(std::min(p00.y, p01.y));
        // A piece thinner than a pixel keeps one.
        const float x1 = std::max(x0 + 1, std::round(std::max(p00.x, p10.x)));
        const float y1 = std::max(y0 + 1, std::round(std::max(p00.y, p01.y)));
        // A quad from x 10.4 to 20.6 becomes 10 to 21, width 11, and a neighbour that starts at
        // 20.6 starts at 21 as well.
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (flip == 0) {
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
        }
        return;
    }
    // Rotated: a rectangle of the axes' lengths turned about its centre.
    const float w = std::sqrt(uxX * uxX + uxY * uxY), h = std::sqrt(uyX * uyX + uyY * uyY);
    const SDL_FPoint c = toPixels(t, {size.width / 2, size.height / 2});
    // Pixel y points down, so atan2 gives the clockwise degrees SDL expects: an x axis of (0, 10)
    // gives 90. The angle follows the x axis only, which leaves a mirror to show in the y axis,
    // hence the vertical flip below. Unmirrored axes (10, 0) and (0, -20) give 10 * -20 - 0 = -200
    // there and no flip.
    const double angle = std::atan2(uxY, uxX) * 180.0 / 3.14159265358979;
    // A mirrored transform (negative determinant on screen) flips the picture.
    if (uxX * uyY - uxY * uyX > 0) flip ^= SDL_FLIP_VERTICAL;
    const SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::fillRect(const Rect& rect, const AffineTransform& t, Color4B color) {
    if (color.a == 0) return;
    const SDL_FPoint a = toPixels(t, {rect.getMinX(), rect.getMinY()});
    const SDL_FPoint b = toPixels(t, {rect.getMaxX(), rect.getMaxY()});
    if (nearlyZero(t.b) && nearlyZero(t.c)) {
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        // A mirroring transform can swap the two corners, so the minimum and the absolute size are
        // used.
        const SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                          std::fabs(b.y - a.y)};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // Two triangles sharing the diagonal from the minimum to the maximum corner; the empty uv is
    // unused, as no texture is passed.
    const Vertex quad[6] = {{{rect.getMinX(), rect.getMinY()}, {}, color},
                            {{rect.getMaxX(), rect.getMinY()}, {}, color},
                            {{rect.getMaxX(), rect.getMaxY()}, {}, color},
                            {{rect.getMinX(), rect.getMinY()}, {}, color},
                            {{rect.getMaxX(), rect.getMaxY()}, {}, color},
                            {{rect.getMinX(), rect.getMaxY()}, {}, color}};
    drawTriangles(nullptr, quad, 6, t);
}

void SdlRenderer::drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                                const AffineTransform& t) {
    if (count < 3) return;
    SDL_Texture* tex = texture ? upload(*texture) : nullptr;
    if (tex) {
        // Clears the tint and opacity an earlier drawTexture() left on this texture; here colour
        // comes from the vertices.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    // A member, so its memory is reused from call to call.
    scratch_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        scratch_[i].position = toPixels(t, v.position);
        scratch_[i].color = {v.color.r, v.color.g, v.color.b, v.color.a};
        scratch_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    // Leftover vertices that make no full triangle are dropped: 7 become 6.
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), count - count % 3, nullptr, 0);
}

// Clips to the upright box around the transformed corners, so a rotated rect lets through all of
// its bounding box.
void SdlRenderer::pushClip(const Rect& rect, const AffineTransform& t) {
    const SDL_FPoint corners[4] = {toPixels(t, {rect.getMinX(), rect.getMinY()}),
                                   toPixels(t, {rect.getMaxX(), rect.getMinY()}),
                                   toPixels(t, {rect.getMinX(), rect.getMaxY()}),
                                   toPixels(t, {rect.getMaxX(), rect.getMaxY()})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    // Rounded outward to keep partly covered pixels: 10.4 to 20.2 gives x 10 and width 21 - 10 =
    // 11.
    SDL_Rect r{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
               static_cast<int>(std::ceil(maxX) - std::floor(minX)),
               static_cast<int>(std::ceil(maxY) - std::floor(minY))};
    if (!clips_.empty()) {
        SDL_Rect inter;
        // The top entry already lies within the ones below it, so one intersection is enough.
        // Without overlap an empty entry is still pushed, which keeps each popClip() matched to
        // its pushClip().
        if (!SDL_IntersectRect(&clips_.back(), &r, &inter)) inter = {r.x, r.y, 0, 0};
        r = inter;
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r = clips_.back();
    // One pixel outside the target hides all drawing without depending on how SDL treats an empty
    // clip rectangle.
    if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};  // nothing visible
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
