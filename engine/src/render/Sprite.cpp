/*
 * Draws a rectangle of a texture, stretched to the node's content size. Setting a texture resets
 * the rectangle to the whole picture, and setting the rectangle resets the content size, so the
 * order is texture, then rectangle, then any size of one's own.
 */
#include "engine/Sprite.h"

#include "engine/Renderer.h"

namespace engine {

RefPtr<Sprite> Sprite::create() { return makeRef<Sprite>(); }

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(fileName);
    return sprite;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture2D* texture) {
    auto sprite = makeRef<Sprite>();
    sprite->setTexture(texture);
    return sprite;
}

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

void Sprite::setTexture(const std::string& fileName) {
    fileName_ = fileName;
    // The cache answers with a placeholder when the picture can't be loaded, so the texture isn't
    // null here, and the cache's own reference keeps it alive.
    setTexture(TextureCache::getInstance()->addImage(fileName).get());
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Without a texture the rectangle becomes empty, and so does the node's size.
    setTextureRect(texture ? Rect(0, 0, texture->getContentSize().width,
                                  texture->getContentSize().height)
                           : Rect());
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0) return;
    renderer.drawTexture(*texture_, rect_, size_, transform, modulation(color_, opacity), flipX_,
                         flipY_);
}

}  // namespace engine
