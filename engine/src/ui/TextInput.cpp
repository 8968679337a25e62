#include "engine/TextInput.h"

#include "engine/Ref.h"

namespace engine {

TextInput* TextInput::getInstance() {
    static TextInput instance;
    return &instance;
}

void TextInput::attach(TextInputClient* client, const Rect& area) {
    if (!client) return;
    if (client_ && client_ != client) {
        TextInputClient* previous = client_;
        client_ = nullptr;
        previous->didDetachFromTextInput();
    }
    client_ = client;
    // Told again when another field takes over, so the input method's
    // window can move to it.
    if (hook_) hook_(true, area);
}

void TextInput::detach(TextInputClient* client) {
    if (!client_ || (client && client != client_)) return;
    TextInputClient* previous = client_;
    client_ = nullptr;
    if (hook_) hook_(false, Rect());
    previous->didDetachFromTextInput();
}

// A field may remove itself from the screen while it handles the text; it
// is kept alive until the call returns.
void TextInput::insertText(std::string_view utf8) {
    if (!client_) return;
    RefGuard keep(dynamic_cast<Ref*>(client_));
    client_->insertText(utf8);
}

void TextInput::deleteBackward() {
    if (!client_) return;
    RefGuard keep(dynamic_cast<Ref*>(client_));
    client_->deleteBackward();
}

}  // namespace engine
