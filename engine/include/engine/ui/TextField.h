#pragma once
// A one-field text input. Tapping it (release inside) attaches it to the
// engine's text-input hub, which turns the platform's text input on; what is
// typed arrives as UTF-8 and backspace removes one whole character. A touch
// that reaches the field outside its rectangle, detachWithIME, another field
// attaching, or a typed newline ends the input.
//
// With a byte limit, input is cut on a character boundary (never inside a
// multi-byte character), or refused whole when setRefuseOverlongInput is on;
// either way LIMIT_REACHED is sent. Malformed UTF-8 is dropped.
//
// Without an area size the widget is as large as its text (or placeholder).

#include <functional>
#include <string>
#include <string_view>

#include "engine/Label.h"
#include "engine/TextInput.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class TextFieldEventType { ATTACH, DETACH, INSERT, DELETE, LIMIT_REACHED };

class TextField : public Widget, public TextInputClient {
  public:
    using EventType = TextFieldEventType;
    using Callback = std::function<void(Ref* sender, TextFieldEventType type)>;

    static RefPtr<TextField> create(const std::string& placeholder = "",
                                    const std::string& font = "", float fontSize = 24);
    TextField();
    ~TextField() override;

    // Set by code; cut to the byte limit like typed text.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    size_t getStringLength() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(const std::string& font);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextAreaSize(const Size& area);
    void setTextHorizontalAlignment(TextHAlignment h);
    void setTextVerticalAlignment(TextVAlignment v);

    // Byte limit of the UTF-8 text.
    void setMaxLengthEnabled(bool enabled);
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    void setMaxLength(int bytes);
    int getMaxLength() const { return maxLength_; }
    void setRefuseOverlongInput(bool refuse) { refuseOverlong_ = refuse; }

    // Shows one mark per character instead of the text.
    void setPasswordEnabled(bool enabled);
    bool isPasswordEnabled() const { return password_; }
    void setPasswordStyleText(const std::string& mark);
    // Shows a cursor mark after the text while attached.
    void setCursorEnabled(bool enabled);

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }

    void addEventListener(Callback callback) { callback_ = std::move(callback); }
    // The label showing the text (or the marks, or the placeholder).
    Label* getRenderer() const { return label_.get(); }

    // TextInputClient.
    void insertText(std::string_view utf8) override;
    void deleteBackward() override;
    void didDetachFromTextInput() override;

    void onExit() override;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onColorChanged() override;
    void drawRenderers(Renderer& renderer, const AffineTransform& transform,
                       float opacity) override;

  private:
    void refresh();
    void notify(TextFieldEventType type);
    std::string limited(std::string_view text) const;
    Rect worldRect() const;

    std::string text_;
    std::string placeholder_;
    std::string font_;
    float fontSize_ = 24;
    Size area_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{160, 160, 160, 255};
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    bool refuseOverlong_ = false;
    bool password_ = false;
    std::string passwordMark_ = "*";
    bool cursor_ = false;
    bool attached_ = false;
    RefPtr<Label> label_;
    Callback callback_;
};

}  // namespace engine::ui
