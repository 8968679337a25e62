/*
 * Edits one line of text typed through the shared TextInput. text_ holds the real string, and
 * refresh builds a new label from it, adding the password marks, placeholder or cursor. Typed
 * input arrives in insertText and deleteBackward, which report their changes, while setString
 * changes the text silently. attached_ tells whether this field receives the typing; it is changed
 * before TextInput is called, so that callbacks coming back find the new state.
 */
#include "engine/ui/TextField.h"

#include <algorithm>

#include "Utf8.h"

namespace engine::ui {

RefPtr<TextField> TextField::create(const std::string& placeholder, const std::string& font,
                                    float fontSize) {
    auto field = makeRef<TextField>();
    field->placeholder_ = placeholder;
    field->font_ = font;
    field->fontSize_ = fontSize;
    field->refresh();
    return field;
}

TextField::TextField() {
    setTouchEnabled(true);
}

TextField::~TextField() {
    if (attached_) {
        // Cleared first, so that a detach notice coming back does nothing on a field being
        // destroyed.
        attached_ = false;
        TextInput::getInstance()->detach(this);
    }
}

// ---- properties -------------------------------------------------------------

void TextField::setString(const std::string& text) {
    // Cleaned before it is cut, so the limit applies to the bytes that are really kept.
    text_ = limited(utf8::sanitize(text));
    refresh();
}

size_t TextField::getStringLength() const {
    return utf8::length(text_);
}

void TextField::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::onColorChanged() {
    // The widget colour carries no alpha, so the text keeps the one it had.
    textColor_ = {color_.r, color_.g, color_.b, textColor_.a};
    refresh();
}

void TextField::setFontName(const std::string& font) {
    font_ = font;
    refresh();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    refresh();
}

void TextField::setTextAreaSize(const Size& area) {
    area_ = area;
    refresh();
}

void TextField::setTextHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    refresh();
}

void TextField::setTextVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    refresh();
}

void TextField::setMaxLengthEnabled(bool enabled) {
    maxLengthEnabled_ = enabled;
    // Sets the text again to cut it to the limit; what is cut off does not come back when the
    // limit is lifted.
    setString(text_);
}

void TextField::setMaxLength(int bytes) {
    // The limit counts bytes, not characters, and a negative value becomes 0, which allows no
    // text.
    maxLength_ = std::max(0, bytes);
    setString(text_);
}

void TextField::setPasswordEnabled(bool enabled) {
    password_ = enabled;
    refresh();
}

void TextField::setPasswordStyleText(const std::string& mark) {
    passwordMark_ = mark.empty() ? "*" : mark;
    refresh();
}

void TextField::setCursorEnabled(bool enabled) {
    cursor_ = enabled;
    refresh();
}

std::string TextField::limited(std::string_view text) const {
    if (!maxLengthEnabled_) return std::string(text);
    // Cuts where the UTF-8 helper says, not at the exact byte limit, which could split a
    // character.
    return std::string(text.substr(0, utf8::prefixWithin(text, static_cast<size_t>(maxLength_))));
}

// ---- display ------------------------------------------------------------------

void TextField::refresh() {
    std::string shown;
    if (password_) {
        // One mark for each character, not for each byte.
        for (size_t i = utf8::length(text_); i > 0; --i) shown += passwordMark_;
    } else {
        shown = text_;
    }
    // Decided before the cursor is added; otherwise a focused empty field would lose its
    // placeholder colour.
    const bool empty = shown.empty();
    if (empty) shown = placeholder_;
    if (attached_ && cursor_) shown += "|";
    label_ = Label::create(shown, font_, fontSize_, area_, hAlign_, vAlign_);
    label_->setAnchorPoint(Vec2(0, 0));
    const Color4B c = empty ? placeholderColor_ : textColor_;
    label_->setColor(Color3B{c.r, c.g, c.b});
    label_->setOpacity(c.a);
    if (area_.width > 0 && area_.height > 0) {
        // A size set by hand wins, then a complete text area, then the size of the label.
        if (!hasCustomSize()) setSizeFromContent(area_);
    } else if (!hasCustomSize()) {
        setSizeFromContent(label_->getContentSize());
    }
}

void TextField::drawRenderers(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (label_) label_->visit(renderer, transform, opacity);
}

// ---- typing -----------------------------------------------------------------

void TextField::insertText(std::string_view utf8) {
    // A line break acts as the enter key: the text before it is inserted, the rest is dropped and
    // the typing ends.
    const size_t newline = utf8.find_first_of("\r\n");
    std::string clean = utf8::sanitize(utf8.substr(0, newline));
    bool overLimit = false;
    if (maxLengthEnabled_) {
        // Tests before subtracting, because the sizes are unsigned and would wrap round. With a
        // limit of 10 and 8 bytes present, "abcd" finds room for 2: "ab" goes in, or nothing if
        // refuseOverlong_ is set, and LIMIT_REACHED follows in both cases.
        const size_t room =
            text_.size() < static_cast<size_t>(maxLength_) ? maxLength_ - text_.size() : 0;
        if (clean.size() > room) {
            overLimit = true;
            clean.resize(refuseOverlong_ ? 0 : utf8::prefixWithin(clean, room));
        }
    }
    if (!clean.empty()) {
        text_ += clean;
        refresh();
        notify(TextFieldEventType::INSERT);
    }
    if (overLimit) notify(TextFieldEventType::LIMIT_REACHED);
    if (newline != std::string_view::npos) detachWithIME();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Removes the whole last character, which may be several bytes long.
    text_.erase(utf8::lastCharStart(text_));
    refresh();
    notify(TextFieldEventType::DELETE);
}

// ---- attaching --------------------------------------------------------------

Rect TextField::worldRect() const {
    const Vec2 a = convertToWorldSpace({0, 0});
    const Vec2 b = convertToWorldSpace({size_.width, size_.height});
    // Orders the corners, so a mirrored node still gives a positive width and height.
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void TextField::attachWithIME() {
    if (attached_) return;
    attached_ = true;
    TextInput::getInstance()->attach(this, worldRect());
    // Rebuilt after attached_ changed, because the cursor depends on it.
    refresh();
    notify(TextFieldEventType::ATTACH);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    attached_ = false;
    TextInput::getInstance()->detach(this);
    refresh();
    notify(TextFieldEventType::DETACH);
}

void TextField::didDetachFromTextInput() {
    // Past this check, the input was ended from outside and the field still has to update itself.
    if (!attached_) return;  // we asked for it ourselves
    attached_ = false;
    refresh();
    notify(TextFieldEventType::DETACH);
}

void TextField::onExit() {
    // Leaving the screen ends the input quietly: the screen is going away.
    if (attached_) {
        attached_ = false;
        TextInput::getInstance()->detach(this);
    }
    Widget::onExit();
}

bool TextField::onTouchBegan(Touch* touch, Event* event) {
    if (Widget::onTouchBegan(touch, event)) return true;
    // Touches that miss the field also come through here, which is how it notices them.
    if (attached_) detachWithIME();  // a touch elsewhere ends the typing
    return false;
}

void TextField::onTouchEnded(Touch* touch, Event* event) {
    // Tested before the base class handles the release, as a handler run there may move the field.
    // Whether it is still running and enabled is asked afterwards for the same reason.
    const bool tapped = isReleaseInside(touch->getLocation());
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    if (tapped && isRunning() && isEnabled()) attachWithIME();
}

void TextField::notify(TextFieldEventType type) {
    if (!callback_) return;
    RefGuard keep(this);
    auto callback = callback_;
    callback(this, type);
}

}  // namespace engine::ui
