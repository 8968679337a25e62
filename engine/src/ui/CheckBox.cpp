/*
 * A two-state button drawn as a box picture with a cross picture over it when selected. A touch
 * released inside flips the state and tells the callback; drawing then picks the pictures by look
 * and state. The variants for pressed and disabled are optional, and the basic box and cross take
 * their place when they have no texture.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

// Loads only the two basic pictures, which is enough for drawRenderers() in every look.
RefPtr<CheckBox> CheckBox::create(const std::string& box, const std::string& cross) {
    auto checkBox = makeRef<CheckBox>();
    checkBox->loadTextureBackGround(box);
    checkBox->loadTextureFrontCross(cross);
    return checkBox;
}

CheckBox::CheckBox()
    : box_(Picture::create()),
      boxPressed_(Picture::create()),
      boxDisabled_(Picture::create()),
      cross_(Picture::create()),
      crossDisabled_(Picture::create()) {
    setTouchEnabled(true);
}

void CheckBox::loadTextures(const std::string& box, const std::string& boxPressed,
                            const std::string& cross, const std::string& boxDisabled,
                            const std::string& crossDisabled) {
    loadTextureBackGround(box);
    loadTextureBackGroundSelected(boxPressed);
    loadTextureFrontCross(cross);
    loadTextureBackGroundDisabled(boxDisabled);
    loadTextureFrontCrossDisabled(crossDisabled);
}

void CheckBox::loadTextureBackGround(const std::string& f) {
    loadPicture(*box_, f, true);
}
void CheckBox::loadTextureBackGroundSelected(const std::string& f) {
    loadPicture(*boxPressed_, f, false);
}
void CheckBox::loadTextureFrontCross(const std::string& f) {
    loadPicture(*cross_, f, false);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& f) {
    loadPicture(*boxDisabled_, f, false);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& f) {
    loadPicture(*crossDisabled_, f, false);
}

// Pictures not on show are resized too, so a change of look doesn't change the size.
void CheckBox::onSizeChanged() {
    for (Picture* p :
         {box_.get(), boxPressed_.get(), boxDisabled_.get(), cross_.get(), crossDisabled_.get()}) {
        p->setContentSize(size_);
    }
}

// No greying here, unlike Button: a disabled check box without disabled pictures looks like an
// enabled one.
void CheckBox::onColorChanged() {
    for (Picture* p :
         {box_.get(), boxPressed_.get(), boxDisabled_.get(), cross_.get(), crossDisabled_.get()}) {
        p->setColor(color_);
    }
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // Decided before the callback and the base class run, so nothing they do can alter the answer.
    const bool tapped = isReleaseInside(touch->getLocation());
    // The callback may drop the last outside reference to this check box; the guard keeps it alive
    // until the base class call below has finished.
    RefGuard keep(this);
    if (tapped) {
        // Flipped before the callback, which therefore sees the new state.
        selected_ = !selected_;
        if (callback_) {
            // Called through a copy, because the callback may replace callback_ and would
            // otherwise destroy the function while it runs.
            auto callback = callback_;
            callback(this, selected_ ? CheckBoxEventType::SELECTED : CheckBoxEventType::UNSELECTED);
        }
    }
    // Runs for releases outside as well, so the base class sees the end of every touch.
    Widget::onTouchEnded(touch, event);
}

void CheckBox::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    const Look look = currentLook();
    Picture* box = box_.get();
    Picture* cross = cross_.get();
    if (look == Look::Pressed && boxPressed_->getTexture()) box = boxPressed_.get();
    // Box and cross fall back separately, so a disabled box can appear with the ordinary cross.
    // There is no pressed variant of the cross.
    if (look == Look::Disabled) {
        if (boxDisabled_->getTexture()) box = boxDisabled_.get();
        if (crossDisabled_->getTexture()) cross = crossDisabled_.get();
    }
    box->visit(renderer, transform, opacity);
    // Drawn second to lie on top of the box.
    if (selected_) cross->visit(renderer, transform, opacity);
}

}  // namespace engine::ui
