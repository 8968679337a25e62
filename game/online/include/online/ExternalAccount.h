#pragma once
// An external-account login from the platform's social-login answer. On the
// desktop there is no social login (the game logs in as a guest), but the
// path is kept for the phone builds.
//
// Main thread only.

#include <optional>
#include <string>

#include "bridge/PlatformBridge.h"
#include "protocol/Session.h"

// The profile record the game sends (0xC001) after an external-account
// login, from the answer's "openid", "nickname", "figureurl_qq_1",
// "province", "city" and "gender" ("男": male), every text cut to its
// field. The account is "qq_" (loginType 1) or "weixin_" (2) and the open
// id. The user id is left 0 for the login reply's. Nothing when "ret" is not
// "0", the open id is empty or the type is neither 1 nor 2.
std::optional<protocol::ExternalProfile> externalProfileFrom(
    int loginType, const tavrin::common::LoginResult& answer);
