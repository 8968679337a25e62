/*
 * Fills the login request from the caller's account data and from what the platform bridge reports
 * about device and app, and supplies the shared account password. Text is fitted to the field
 * widths above through fieldText.
 */
#include "online/LoginRequestBody.h"

#include "bridge/PlatformBridge.h"
#include "online/FieldText.h"

namespace {
constexpr const char* kNoDevice = "00000000-0000-0000-0000-000000000000";
// The shared account password's default, the same as the server's.
constexpr const char* kDefaultAccountPassword = "qynfivaragobang";

// Field widths of the login request.
constexpr size_t kAccountField = 64;
constexpr size_t kPasswordField = 50;
constexpr size_t kDeviceField = 50;
constexpr size_t kVersionField = 32;
constexpr size_t kPackageField = 67;
}  // namespace

LoginCheck buildLoginRequest(const std::string& account, const std::string& password, int loginType,
                             int gameId, protocol::LoginRequest& out) {
    // Starting from a fresh request keeps old values out. On a result other than Ok, out is only
    // partly filled and not meant for sending.
    out = protocol::LoginRequest();
    out.gameId = gameId;
    out.loginType = loginType;
    const std::string device = tavrin::common::getDevId();
    if (device.empty() || device == kNoDevice) return LoginCheck::NoDeviceId;
    out.deviceId = fieldText(device, kDeviceField);
    // Type 0 logs in by device id alone, so its account and password fields stay empty even if the
    // caller passed some.
    if (loginType != 0) {
        if (account.empty() || password.empty()) return LoginCheck::NoAccount;
        out.account = fieldText(account, kAccountField);
        out.password = fieldText(password, kPasswordField);
    }
    out.appVersion = fieldText(tavrin::common::getAppVersion(), kVersionField);
    out.packageName = fieldText(tavrin::common::getAppPkgName(), kPackageField);
    out.rooted = tavrin::common::isBreakDevice() ? 1 : 0;
    return LoginCheck::Ok;
}

// The online configuration takes precedence; the built-in default serves only when that setting is
// empty.
std::string accountPassword() {
    const std::string configured = tavrin::common::getOnlineConfigParams("account_password");
    return configured.empty() ? kDefaultAccountPassword : configured;
}
