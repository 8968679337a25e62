/*
 * Keeps the last login kind and account name in the user defaults, and builds the names of
 * external accounts. Values are checked on reading as well as on writing, so an unknown stored
 * kind reads as kLoginNever.
 */
#include "lobby/LoginSettings.h"

#include "BoundedRecords.h"
#include "engine/UserDefault.h"

using lobby_detail::boundedText;
using lobby_detail::kAccountNameField;

namespace {

bool isLoginKind(int type) {
    return type == kLoginGuest || type == kLoginQQ || type == kLoginWeChat;
}

}  // namespace

int getStoredLoginType() {
    const int type =
        engine::UserDefault::getInstance()->getIntegerForKey(kLoginTypeKey, kLoginNever);
    return isLoginKind(type) ? type : kLoginNever;
}

// False means either an unknown kind, with nothing changed, or a failed flush.
bool storeLoginType(int loginType) {
    if (!isLoginKind(loginType)) return false;
    auto* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kLoginTypeKey, loginType);
    return settings->flush();
}

std::string getStoredUserName() {
    return boundedText(engine::UserDefault::getInstance()->getStringForKey(kUserNameKey, ""),
                       kAccountNameField);
}

bool storeUserName(const std::string& name) {
    const std::string kept = boundedText(name, kAccountNameField);
    // An empty name is refused and the stored one stays.
    if (kept.empty()) return false;
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kUserNameKey, kept);
    return settings->flush();
}

std::string externalAccountName(int loginType, const std::string& openId) {
    const char* prefix = loginType == kLoginQQ ? "qq_" : loginType == kLoginWeChat ? "weixin_" : "";
    const std::string id = boundedText(openId, kAccountNameField);
    if (*prefix == '\0' || id.empty()) return "";
    // Clipped again because the prefix adds length: "qq_" and a 63-byte id make 66 bytes, cut to
    // at most 63.
    return boundedText(prefix + id, kAccountNameField);
}
