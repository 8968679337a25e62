#pragma once
// The panel: a rectangle that holds other widgets, with an optional
// background colour (and its opacity), an optional background picture
// (stretched or nine-sliced) and optional clipping of its children to its
// rectangle. Its anchor is the bottom-left corner; it takes no touch unless
// touch is enabled.

#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Layout : public Widget {
  public:
    static RefPtr<Layout> create();
    Layout();

    // A solid background colour; drawn only once set.
    void setBackGroundColor(const Color3B& color);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    bool hasBackGroundColor() const { return hasBgColor_; }
    void removeBackGroundColor() { hasBgColor_ = false; }

    // A background picture over the whole panel; "" removes it.
    void setBackGroundImage(const std::string& fileName);
    const std::string& getBackGroundImage() const;
    void setBackGroundImageCapInsets(const Rect& insets);

    void setClippingEnabled(bool clipping) { clipping_ = clipping; }
    bool isClippingEnabled() const { return clipping_; }
    bool isClippingChildren() const override { return clipping_; }

  protected:
    void onSizeChanged() override;
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;
    void visitChildren(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    Color3B bgColor_{255, 255, 255};
    uint8_t bgOpacity_ = 255;
    bool hasBgColor_ = false;
    bool clipping_ = false;
    RefPtr<Picture> bgImage_;
};

}  // namespace engine::ui
