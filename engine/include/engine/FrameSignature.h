#pragma once
// A renderer that draws nothing and sums up what it was asked to draw: two
// frames with the same signature look the same, so the host need not draw
// the second. Every call, with every argument, goes into a 64-bit hash;
// textures count by their serial, so a new picture at an old address still
// changes the signature.
//
// Main thread only.

#include <cstdint>

#include "engine/Renderer.h"

namespace engine {

class FrameSignature : public Renderer {
public:
    // The signature of the running scene as it would be drawn now.
    static uint64_t ofRunningScene();

    uint64_t value() const { return hash_; }

    void drawTexture(Texture2D& texture, const Rect& source, const Size& size,
                     const AffineTransform& transform, Color4B modulate, bool flipX,
                     bool flipY) override;
    void fillRect(const Rect& rect, const AffineTransform& transform, Color4B color) override;
    void drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                       const AffineTransform& transform) override;
    void pushClip(const Rect& rect, const AffineTransform& transform) override;
    void popClip() override;

private:
    void add(const void* data, size_t size);
    template <typename T>
    void add(const T& value) {
        add(&value, sizeof(value));
    }
    void add(const Rect& r);
    void add(const AffineTransform& t);
    void add(Color4B c);

    uint64_t hash_ = 14695981039346656037ull;  // FNV-1a offset basis
};

}  // namespace engine
