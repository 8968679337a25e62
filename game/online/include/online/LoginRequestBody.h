#pragma once
// The login request as the platform and the caller give it, checked and with
// every text cut to its field.
//
// Main thread only.

#include <string>

#include "protocol/Session.h"

enum class LoginCheck {
    Ok,
    NoDeviceId,  // empty or the all-zero identifier
    NoAccount,   // an external account without name or password
};

// Fills `out` for the game `gameId` from the arguments and the platform
// bridge (device id, version, package, modified-device flag); `out` is
// complete only when the check is Ok.
LoginCheck buildLoginRequest(const std::string& account, const std::string& password, int loginType,
                             int gameId, protocol::LoginRequest& out);

// The password every installation sends with an external-account login:
// the setting "account_password" of fivara.conf, or its default.
std::string accountPassword();
