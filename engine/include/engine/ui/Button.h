#pragma once
// A push button: normal, pressed and disabled pictures and a title. Without
// a pressed picture the pressed look is the normal one, slightly zoomed;
// without a disabled picture the disabled look is the normal one greyed.
// Without a size of its own it takes the normal picture's size; with one,
// pictures are stretched (or nine-sliced with cap insets). Touch is enabled
// from the start; it acts on release inside (see Widget).

#include <string>

#include "engine/Label.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
  public:
    static RefPtr<Button> create(const std::string& normal = "", const std::string& pressed = "",
                                 const std::string& disabled = "");
    Button();

    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    void loadTextureNormal(const std::string& fileName);
    void loadTexturePressed(const std::string& fileName);
    void loadTextureDisabled(const std::string& fileName);
    const std::string& getNormalFile() const { return normal_->getFileName(); }
    const std::string& getPressedFile() const { return pressed_->getFileName(); }
    const std::string& getDisabledFile() const { return disabled_->getFileName(); }
    void setCapInsets(const Rect& insets);

    // Extra scale of the pressed look when there is no pressed picture
    // (0.1 zooms to 110 %).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // The title, centred on the button; the font "" is the default one.
    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleSize_; }
    void setTitleFontName(const std::string& font);
    const std::string& getTitleFontName() const { return titleFont_; }
    // The label drawing the title (built on first use), or null without text.
    Label* getTitleRenderer();

  protected:
    void onSizeChanged() override;
    void onColorChanged() override;
    void onPressStateChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    RefPtr<Picture> normal_, pressed_, disabled_;
    float zoomScale_ = 0.1f;
    std::string titleText_;
    std::string titleFont_;
    float titleSize_ = 24;
    Color3B titleColor_{255, 255, 255};
    RefPtr<Label> title_;
    bool titleDirty_ = false;
};

}  // namespace engine::ui
