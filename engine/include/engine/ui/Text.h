#pragma once
// A text widget. Without an area size it is as large as its text; with one
// the text wraps at the area's width and is aligned inside it. The font ""
// is the default interface font (Chinese and Japanese included).

#include <string>

#include "engine/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
  public:
    static RefPtr<Text> create(const std::string& text = "", const std::string& font = "",
                               float fontSize = 24, const Size& area = Size(),
                               TextHAlignment h = TextHAlignment::Left,
                               TextVAlignment v = TextVAlignment::Top);
    Text();

    void setString(const std::string& text);
    const std::string& getString() const { return label_->getString(); }
    // Characters (not bytes) of the text.
    size_t getStringLength() const;
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return label_->getFontName(); }
    void setFontSize(float size);
    float getFontSize() const { return label_->getFontSize(); }
    // Text colour and its opacity; setColor changes the colour alone.
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const;
    // An empty area makes the widget follow its text again.
    void setTextAreaSize(const Size& area);
    const Size& getTextAreaSize() const { return label_->getDimensions(); }
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);
    TextHAlignment getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
    Label* getRenderer() const { return label_.get(); }

  protected:
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    void fitToLabel();

    RefPtr<Label> label_;
    uint8_t textAlpha_ = 255;
};

}  // namespace engine::ui
