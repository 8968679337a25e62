#pragma once
// The Renderer over an SDL_Renderer: a window's, or a software renderer
// drawing into a picture in memory for screenshots.

#include <SDL.h>

#include <vector>

#include "engine/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Does not own the SDL renderer.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // How the design area maps onto the target: viewport in target pixels
    // (origin top-left), scale per axis, and the design height (for the y flip).
    void setMapping(const Rect& viewport, float scaleX, float scaleY, float designHeight);
    // Clears the whole target to a colour and resets the clip stack.
    void beginFrame(Color4B clear);

    void drawTexture(Texture2D& texture, const Rect& source, const Size& size,
                     const AffineTransform& transform, Color4B modulate, bool flipX,
                     bool flipY) override;
    void fillRect(const Rect& rect, const AffineTransform& transform, Color4B color) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                       const AffineTransform& transform) override;
    void pushClip(const Rect& rect, const AffineTransform& transform) override;
    void popClip() override;

    SDL_Renderer* sdl() const { return renderer_; }

private:
    SDL_Texture* upload(Texture2D& texture);
    // Local point -> target pixel.
    SDL_FPoint toPixels(const AffineTransform& t, Vec2 p) const;
    void applyClip();

    SDL_Renderer* renderer_;
    uint64_t id_;
    Rect viewport_;
    float scaleX_ = 1, scaleY_ = 1, designHeight_ = 1280;
    std::vector<SDL_Rect> clips_;
    std::vector<SDL_Vertex> scratch_;
};

}  // namespace engine
