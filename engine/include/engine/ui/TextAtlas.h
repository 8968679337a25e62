#pragma once
// Text drawn from a character map (digit strips for scores and counters):
// equally sized glyphs in character order from a start character. The
// widget is as large as its text.

#include <string>

#include "engine/LabelAtlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
  public:
    static RefPtr<TextAtlas> create(const std::string& text = "",
                                    const std::string& charMapFile = "", int itemWidth = 0,
                                    int itemHeight = 0, char startChar = '0');
    TextAtlas();

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                     int itemHeight, char startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return atlas_->getString(); }
    LabelAtlas* getRenderer() const { return atlas_.get(); }

  protected:
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    RefPtr<LabelAtlas> atlas_;
};

}  // namespace engine::ui
