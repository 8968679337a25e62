/*
 * Condenses what a scene draws into one 64-bit FNV-1a hash, so frames can be compared without
 * touching pixels. The signature stands in for a renderer in Director::drawScene: a drawing call
 * hashes a tag and then its arguments, in the order the scene issues them, so swapping two draws
 * changes the value as well. Textures count by serial number, not by content.
 */
#include "engine/FrameSignature.h"

#include "engine/Director.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {
// Hashed ahead of the arguments, so different kinds of call with the same numbers stay apart.
enum class Call : uint8_t { Texture = 1, Fill, Triangles, PushClip, PopClip };
}

uint64_t FrameSignature::ofRunningScene() {
    FrameSignature signature;
    Director::getInstance()->drawScene(signature);
    return signature.value();
}

void FrameSignature::add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ull;  // FNV-1a prime
    }
}

// Field by field: padding bytes never reach the hash.
void FrameSignature::add(const Rect& r) {
    add(r.origin.x);
    add(r.origin.y);
    add(r.size.width);
    add(r.size.height);
}

void FrameSignature::add(const AffineTransform& t) {
    for (float v : {t.a, t.b, t.c, t.d, t.tx, t.ty}) add(v);
}

void FrameSignature::add(Color4B c) {
    for (uint8_t v : {c.r, c.g, c.b, c.a}) add(v);
}

void FrameSignature::drawTexture(Texture2D& texture, const Rect& source, const Size& size,
                                 const AffineTransform& transform, Color4B modulate, bool flipX,
                                 bool flipY) {
    add(Call::Texture);
    // Label builds a new texture when its text changes, so the serial gives the change away even
    // where the box keeps its size.
    add(texture.getSerial());
    add(source);
    add(size.width);
    add(size.height);
    add(transform);
    add(modulate);
    // Horizontal flip alone gives 1, vertical alone 2, both 3.
    add(static_cast<uint8_t>(flipX | (flipY << 1)));
}

void FrameSignature::fillRect(const Rect& rect, const AffineTransform& transform, Color4B color) {
    add(Call::Fill);
    add(rect);
    add(transform);
    add(color);
}

void FrameSignature::drawTriangles(Texture2D* texture, const Vertex* vertices, int count,
                                   const AffineTransform& transform) {
    add(Call::Triangles);
    // Serials start at 1, which leaves 0 free to mean untextured.
    add(texture ? texture->getSerial() : uint64_t{0});
    add(count);
    for (int i = 0; i < count; ++i) {
        add(vertices[i].position.x);
        add(vertices[i].position.y);
        add(vertices[i].uv.x);
        add(vertices[i].uv.y);
        add(vertices[i].color);
    }
    add(transform);
}

void FrameSignature::pushClip(const Rect& rect, const AffineTransform& transform) {
    add(Call::PushClip);
    add(rect);
    add(transform);
}

void FrameSignature::popClip() { add(Call::PopClip); }

}  // namespace engine
