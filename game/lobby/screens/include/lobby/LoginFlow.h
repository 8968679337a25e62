#pragma once
// The steps every online screen takes once a background connect has
// finished: log in the way the user last did, or show the login screen; or,
// when the connect failed, say so and offer the reconnect dialog.
//
// Main thread only.

#include "engine/Node.h"
#include "lobby/LobbyWidgets.h"

namespace lobby {

inline constexpr const char* kLoginTypeKey = "LoginType";
inline constexpr const char* kUserNameKey = "User_name";
inline constexpr int kNeverLoggedIn = -1;
inline constexpr int kGuestLogin = 0;

int storedLoginType();

// Connected: the login screen for a user who never logged in, a guest login
// for a guest, an account login with the stored name otherwise.
void loginAfterConnect();

// Not connected: the network toast, the overlay on overlayParent removed,
// the reconnect dialog opened unless it is showing, and typing ended.
void connectFailed(engine::Node* overlayParent, LayerReturnCallback reconnect);

}  // namespace lobby
