#pragma once
// The steps every online screen takes once a background connect has
// finished: log in the way the user last did, or show the login screen; or,
// when the connect failed, say so and offer the reconnect dialog.
//
// Main thread only.

#include "engine/Node.h"
#include "lobby/LobbyWidgets.h"

namespace lobby {

// The platform offers an external-account login (tests may say so on the desktop).
bool showLoginButton();
void setShowLoginButtonForTesting(int shown);  // -1: ask the platform

// Connected: the login screen for a user who never logged in, a guest login
// for a guest, an account login with the stored name otherwise.
void loginAfterConnect();

// Not connected: the network toast, the overlay on overlayParent removed,
// the reconnect dialog opened unless it is showing, and typing ended.
void connectFailed(engine::Node* overlayParent, LayerReturnCallback reconnect);

// The hub's online button and launch intent: the loading overlay on the
// hub's parent, this game chosen, and a background connect whose answer
// leads into the lobby (or back to the hub with the network message).
void startOnlineFromHub(engine::Node* hubParent);
// The hub closes: its connect and login answers reach nobody any more.
void leaveOnlineFromHub();

}  // namespace lobby
