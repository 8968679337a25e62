// Launch settings, the launch intent, device identity, locale and the
// switches for the maker's buttons.

#include <cstdlib>
#include <random>

#include "DesktopState.h"
#include "bridge/PlatformBridge.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

#ifndef FIVARA_VERSION
// Answers the game's questions about its platform from process-wide state: the intent and locale
// override stored by configureDesktop, and a device id cached in memory and backed by a file.
// initApp logs the intent and locale, so configureDesktop has to come before it. The button
// switches are constants, and the page and app openers only write a log line.
#define FIVARA_VERSION "0.0.0"
#endif

namespace bridge {

namespace {
// Read from its file once, then kept.
std::string& cachedDeviceId() {
    static std::string id;
    return id;
}
}  // namespace

namespace {
// Tells an id deliberately set to "" from one not loaded yet; without the flag, getDevId would go
// on to the file in both cases.
bool& deviceIdOverridden() {
    static bool overridden = false;
    return overridden;
}
}  // namespace

void forgetDeviceIdForTesting() {
    cachedDeviceId().clear();
    deviceIdOverridden() = false;
}

void setDeviceIdForTesting(const std::string& id) {
    cachedDeviceId() = id;
    deviceIdOverridden() = true;
}

DesktopState& desktopState() {
    static DesktopState state;
    return state;
}

std::string writableFile(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name;
}

void configureDesktop(const DesktopSettings& settings) {
    desktopState().intent = settings.intent;
    desktopState().localeOverride = settings.localeOverride;
}

std::string localeFromEnvironment() {
    // A variable set to nothing counts as unset: with LC_ALL empty and LANG "de_DE.UTF-8", the
    // result is "de_DE".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        const auto cut = locale.find_first_of(".@");
        if (cut != std::string::npos) locale.erase(cut);
        return locale;
    }
    return {};
}

namespace {
std::string makeDeviceId() {
    std::random_device random;
    static const char* kHex = "0123456789abcdef";
    std::string id;
    // Yields 32 lowercase hex digits, the exact form getDevId accepts when it reads the file back.
    for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
    return id;
}
}  // namespace

}  // namespace bridge

namespace tavrin::common {

void initApp() {
    engine::logInfo("platform: desktop bridge (no maker SDK): intent \"" + PUB_GetGlobelIntent() +
                    "\", locale " + getSystemLanguage());
    getDevId();  // made and kept on the first run
    ns_common::QynCommonParamGet();
}


// Tries the cached or overridden id, then the file, then makes a new one. Whichever of the last
// two succeeds fills the cache, so later calls skip the file.
std::string getDevId() {
    std::string& cached = bridge::cachedDeviceId();
    if (!cached.empty() || bridge::deviceIdOverridden()) return cached;
    auto* files = engine::FileUtils::getInstance();
    const std::string path = bridge::writableFile("device.id");
    if (auto stored = files->getStringFromFile(path)) {
        std::string id = *stored;
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.pop_back();
        // Length and alphabet must both match: 31 digits, or an uppercase "A", lead to a new id
        // that replaces the file's content.
        if (id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            cached = id;
            return cached;
        }
        engine::logError("device id file is damaged; making a new id");
    }
    cached = bridge::makeDeviceId();
    // The trailing newline is stripped by the loop above on the next read. If the write fails, the
    // new id still serves this run, but a later start cannot read it back.
    if (!files->writeFileAtomically(path, cached + "\n")) {
        engine::logError("cannot keep the device id in " + path);
    }
    return cached;
}

std::string getAppPkgName() { return "com.fivara.gobang"; }
std::string getAppVersion() { return FIVARA_VERSION; }
bool isBreakDevice() { return false; }

std::string getSystemLanguage() {
    const std::string& forced = bridge::desktopState().localeOverride;
    // A forced locale is returned as given, without the cut localeFromEnvironment makes:
    // "ja_JP.UTF-8" keeps its encoding.
    return forced.empty() ? bridge::localeFromEnvironment() : forced;
}

void showFeedback(int kind) {
    engine::logInfo("platform: the feedback page (" + std::to_string(kind) +
                    ") is not available on the desktop");
}

void showMoreGames() { engine::logInfo("platform: the more-games page is not available on the desktop"); }

}  // namespace tavrin::common

std::string PUB_GetGlobelIntent() { return bridge::desktopState().intent; }
void PUB_SetGlobelIntent(const std::string& intent) { bridge::desktopState().intent = intent; }

// The maker's share, more-apps, feedback, login and real-name buttons do not
// exist on the desktop.
bool PUB_IsShowShare() { return false; }
bool PUB_IsShowMoreApp() { return false; }
bool PUB_IsShowFeedBack() { return false; }
bool PUB_ShowLoginBtn() { return false; }
bool PUB_IsShowRealNameRegistration() { return false; }
bool PUB_QynCheckNetRight() { return true; }

bool PUB_IsInstallApp(const std::string&) { return false; }
void PUB_OpenApp(const std::string& appId) {
    engine::logInfo("platform: cannot open the app " + appId + " on the desktop");
}
