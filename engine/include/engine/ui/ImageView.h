#pragma once
// A picture widget. Without a size of its own it takes the picture's size;
// given a size, the picture is stretched to it, or nine-sliced when cap
// insets are set (dialog frames).

#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
  public:
    static RefPtr<ImageView> create(const std::string& fileName = "");
    ImageView();

    void loadTexture(const std::string& fileName);
    const std::string& getFileName() const { return picture_->getFileName(); }
    // Turns nine-slicing on (non-empty insets) or off.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return picture_->getCapInsets(); }
    Picture* getRenderer() const { return picture_.get(); }

  protected:
    void onSizeChanged() override;
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    RefPtr<Picture> picture_;
};

}  // namespace engine::ui
