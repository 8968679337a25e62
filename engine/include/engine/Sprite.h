#pragma once
// A picture on the screen. Its size is the size of its texture rectangle;
// its anchor is the centre.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // A missing picture gives a visible placeholder (never null).
    static RefPtr<Sprite> create(const std::string& fileName);
    static RefPtr<Sprite> createWithTexture(Texture2D* texture);
    static RefPtr<Sprite> create();
    Sprite();

    void setTexture(const std::string& fileName);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    const std::string& getFileName() const { return fileName_; }
    // Part of the texture to show, in texture pixels (origin top-left); the
    // node's size follows it.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return rect_; }
    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Texture2D> texture_;
    std::string fileName_;
    Rect rect_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
