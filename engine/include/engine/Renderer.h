#pragma once
// What nodes draw through. Coordinates are design units (origin bottom-left);
// a transform maps a node's local space onto the design area. A backend maps
// the design area onto its target (a window or an offscreen picture).

#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Texture2D;

class Renderer {
public:
    struct Vertex {
        Vec2 position;  // local coordinates
        Vec2 uv;        // 0..1 across the texture, origin top-left
        Color4B color;
    };

    virtual ~Renderer() = default;
    // Draws the part `source` of the texture (pixels, origin top-left) over
    // the local rectangle (0, 0)-(size).
    virtual void drawTexture(Texture2D& texture, const Rect& source, const Size& size,
                             const AffineTransform& transform, Color4B modulate, bool flipX,
                             bool flipY) = 0;
    virtual void fillRect(const Rect& rect, const AffineTransform& transform, Color4B color) = 0;
    // Triangles (three vertices each), textured when texture is not null.
    virtual void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                               const AffineTransform& transform) = 0;
    // Restricts drawing to a local rectangle until the matching popClip.
    virtual void pushClip(const Rect& rect, const AffineTransform& transform) = 0;
    virtual void popClip() = 0;
};

// Multiplies a node colour and a drawn opacity into one modulation colour.
inline Color4B modulation(const Color3B& color, float opacity) {
    const float a = opacity < 0 ? 0 : opacity > 1 ? 1 : opacity;
    return {color.r, color.g, color.b, static_cast<uint8_t>(a * 255.0f + 0.5f)};
}

}  // namespace engine
