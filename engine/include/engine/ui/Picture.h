#pragma once
// A picture drawn over the node's whole content size: stretched, or, with
// cap insets, nine-sliced (corners keep their size, edges stretch along one
// axis, the centre along both), as dialog frames and bars need. It can also
// show only a part of its width (a filling bar) from the left or the right.
//
// The widgets draw their looks with it; it is an ordinary node, so game code
// may use it too.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine::ui {

class Picture : public Node {
  public:
    static RefPtr<Picture> create(const std::string& fileName = "");
    Picture();

    // Loads a picture through the texture cache; "" shows nothing. The
    // content size becomes the picture's size unless keepSize is true.
    void setTexture(const std::string& fileName, bool keepSize = false);
    Texture2D* getTexture() const { return texture_.get(); }
    const std::string& getFileName() const { return fileName_; }
    Size getTextureSize() const { return texture_ ? texture_->getContentSize() : Size(); }

    // The stretchable centre, in picture pixels from the top-left. An empty
    // rectangle turns nine-slicing off.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    bool isNineSliced() const { return capInsets_.size.width > 0 && capInsets_.size.height > 0; }

    // Shows only `fraction` (0..1) of the width, from the left or the right.
    void setFill(float fraction, bool fromRight = false);
    float getFill() const { return fill_; }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

  private:
    void drawNineSlice(Renderer& renderer, const AffineTransform& transform, Color4B mod,
                       float width);

    RefPtr<Texture2D> texture_;
    std::string fileName_;
    Rect capInsets_;
    float fill_ = 1;
    bool fillFromRight_ = false;
};

}  // namespace engine::ui
