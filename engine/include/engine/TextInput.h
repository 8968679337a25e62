#pragma once
// The engine's text-input hub. One text field at a time is attached to it;
// the shell feeds what the user types (already composed by the system's
// input method, so Chinese and Japanese work) as UTF-8 through insertText,
// and backspace through deleteBackward. A hook set by the shell is told when
// typing starts and stops, so it can switch the platform's text input (and
// on-screen keyboard) on and off and place the input method's window.
//
// Main thread only.

#include <functional>
#include <string_view>

#include "engine/Math.h"

namespace engine {

// What a field implements to receive typed text.
class TextInputClient {
  public:
    virtual ~TextInputClient() = default;
    virtual void insertText(std::string_view utf8) = 0;
    virtual void deleteBackward() = 0;
    // The hub took the input away (another field attached, or detach()).
    virtual void didDetachFromTextInput() {}
};

class TextInput {
  public:
    // active: typing starts (true) or stops (false); area: the attached
    // field's rectangle in design coordinates (empty when stopping).
    using ActivationHook = std::function<void(bool active, const Rect& area)>;

    static TextInput* getInstance();

    // Attaches a field, detaching the previous one first.
    void attach(TextInputClient* client, const Rect& area);
    // Detaches the field if it is the attached one; null detaches any.
    void detach(TextInputClient* client = nullptr);
    TextInputClient* getAttached() const { return client_; }
    bool isAttached() const { return client_ != nullptr; }

    // The shell's side: typed text and backspace for the attached field.
    // Nothing happens while no field is attached.
    void insertText(std::string_view utf8);
    void deleteBackward();

    void setActivationHook(ActivationHook hook) { hook_ = std::move(hook); }

  private:
    TextInput() = default;

    TextInputClient* client_ = nullptr;
    ActivationHook hook_;
};

}  // namespace engine
