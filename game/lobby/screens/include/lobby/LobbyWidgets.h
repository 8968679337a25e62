#pragma once
// Small pieces every lobby screen shares: loading a layout into a layer,
// wiring its buttons by name, filling its texts, and the overlays' callback.
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

// What the reconnect dialog, the loading overlay and the settings panel call
// back with: the sending layer and an action (0 reconnect now, 1 log out and
// switch account, 2 show the reconnect dialog).
using LayerReturnCallback = std::function<void(engine::Ref* sender, int action)>;

namespace lobby {

enum LayerReturnAction { kReconnectNow = 0, kSwitchAccount = 1, kShowReconnectDialog = 2 };

using ButtonHandler = std::function<void()>;

// Loads the layout and adds it to the layer; the root widget is returned
// (an empty panel when the file is missing).
engine::ui::Widget* addLayout(engine::Node* layer, const std::string& file);
// Calls the handler when the named widget is released (after the button
// sound of its touch-down). Returns the widget, null when the layout lacks it.
engine::ui::Widget* onRelease(engine::Node* root, const std::string& name, ButtonHandler handler);
// Sets the words of the named text widget; false when there is none.
bool setText(engine::Node* root, const std::string& name, const std::string& text);
// Shows or hides the named widget; false when there is none.
bool setShown(engine::Node* root, const std::string& name, bool shown);
// Makes the layer take every touch, so nothing under it reacts while it is open.
void swallowTouches(engine::Node* layer);
// Where the lobby's panels and overlays go: the parent of the screen, or the
// screen itself while it has none.
engine::Node* overlayParentOf(engine::Node* screen);

}  // namespace lobby
