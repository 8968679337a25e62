/*
 * Turns the key-value answer of a QQ or WeChat login into a profile. Another login type, a "ret"
 * other than "0" or an empty openid gives no profile, while other missing keys become empty text.
 */
#include "online/ExternalAccount.h"

#include "online/FieldText.h"

namespace {
constexpr int kQQ = 1;
constexpr int kWeChat = 2;
constexpr size_t kAccountField = 64;
constexpr size_t kNicknameField = 64;
constexpr size_t kAvatarField = 128;
constexpr size_t kPlaceField = 64;

std::string valueOf(const tavrin::common::LoginResult& answer, const char* key) {
    const auto it = answer.find(key);
    return it == answer.end() ? std::string() : it->second;
}
}  // namespace

std::optional<protocol::ExternalProfile> externalProfileFrom(
    int loginType, const tavrin::common::LoginResult& answer) {
    if (loginType != kQQ && loginType != kWeChat) return std::nullopt;
    if (valueOf(answer, "ret") != "0") return std::nullopt;
    const std::string openId = valueOf(answer, "openid");
    if (openId.empty()) return std::nullopt;
    protocol::ExternalProfile profile;
    // The prefix keeps equal ids of the two services apart: "abc" becomes "qq_abc" or
    // "weixin_abc". It counts towards the field width, so at most 63 bytes remain in all.
    profile.account = fieldText((loginType == kQQ ? "qq_" : "weixin_") + openId, kAccountField);
    // A missing or different gender gives 0.
    profile.sex = valueOf(answer, "gender") == "男" ? 1 : 0;
    profile.nickname = fieldText(valueOf(answer, "nickname"), kNicknameField);
    profile.avatarUrl = fieldText(valueOf(answer, "figureurl_qq_1"), kAvatarField);
    profile.province = fieldText(valueOf(answer, "province"), kPlaceField);
    profile.city = fieldText(valueOf(answer, "city"), kPlaceField);
    return profile;
}
