#pragma once
// The two facts about the account that outlive a run, in the settings store:
// how the user last logged in ("LoginType") and the external account's name
// ("User_name"), with which the connect sequence logs in again by itself.
//
// Main thread only (the settings store is).

#include <string>

inline constexpr const char* kLoginTypeKey = "LoginType";
inline constexpr const char* kUserNameKey = "User_name";

enum LoginKind : int {
    kLoginNever = -1,  // nobody has logged in on this device
    kLoginGuest = 0,
    kLoginQQ = 1,
    kLoginWeChat = 2,
};

// The stored way of the last login; kLoginNever when none is stored or the
// stored value is none of the kinds (a damaged settings file then shows the
// login screen rather than guessing an account).
int getStoredLoginType();
// Stores and flushes at once; false (nothing stored) for a value that is
// none of the login kinds, or when the settings could not be written.
bool storeLoginType(int loginType);

// The stored external account name; "" when none. Kept to the 63 bytes the
// login request carries.
std::string getStoredUserName();
// Stores and flushes a non-empty name (bounded as above); false, nothing
// stored, for an empty one or when the settings could not be written.
bool storeUserName(const std::string& name);

// The account name of an external login: "qq_" or "weixin_" followed by the
// open id the login service returned, bounded as above; "" for a guest or
// an empty open id.
std::string externalAccountName(int loginType, const std::string& openId);
