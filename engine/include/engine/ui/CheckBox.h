#pragma once
// A check box: a box picture (with optional pressed and disabled forms) and
// a cross (tick) picture shown while selected. A release inside toggles it
// and reports SELECTED or UNSELECTED; setSelected reports nothing.

#include <functional>
#include <string>

#include "engine/ui/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class CheckBoxEventType { SELECTED, UNSELECTED };

class CheckBox : public Widget {
  public:
    using EventType = CheckBoxEventType;
    using Callback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static RefPtr<CheckBox> create(const std::string& box = "", const std::string& cross = "");
    CheckBox();

    void loadTextures(const std::string& box, const std::string& boxPressed,
                      const std::string& cross, const std::string& boxDisabled,
                      const std::string& crossDisabled);
    void loadTextureBackGround(const std::string& fileName);
    void loadTextureBackGroundSelected(const std::string& fileName);
    void loadTextureFrontCross(const std::string& fileName);
    void loadTextureBackGroundDisabled(const std::string& fileName);
    void loadTextureFrontCrossDisabled(const std::string& fileName);

    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }

  protected:
    void onTouchEnded(Touch* touch, Event* event) override;
    void onSizeChanged() override;
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    RefPtr<Picture> box_, boxPressed_, boxDisabled_, cross_, crossDisabled_;
    bool selected_ = false;
    Callback callback_;
};

}  // namespace engine::ui
