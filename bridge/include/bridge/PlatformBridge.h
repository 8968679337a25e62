#pragma once
// The maker SDK bridge: device and social services the game asks the
// platform for. This is the desktop build of it; a phone build swaps these
// files for ones that call its SDK.
//
// Desktop meaning of each operation:
// - toasts are drawn over the running scene for about two seconds, one
//   after another, and logged; the exit prompt is an in-game dialog;
// - feedback and more-games pages, adverts: nothing visible, one log line;
// - sharing puts the text on the clipboard and says so in a toast;
// - the launch intent comes from the command line (--intent);
// - the device id is made once and kept in the writable directory;
// - analytics events are appended to analytics.log there, one JSON object a
//   line; online parameters are read from fivara.conf there;
// - social login is not offered; the network is always said to be usable.
//
// Main thread only, except where an operation says otherwise.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/Node.h"

namespace bridge {

// Set by the desktop shell before the game launches.
struct DesktopSettings {
    std::string intent;          // --intent; empty for a normal start
    std::string localeOverride;  // --locale; empty: from the environment
};
void configureDesktop(const DesktopSettings& settings);

// The locale name from LC_ALL, LC_MESSAGES, LANG (the first one set), with
// the encoding and modifier cut off ("ja_JP.UTF-8@x" gives "ja_JP").
std::string localeFromEnvironment();

// Tests: the next getDevId reads the kept file again.
void forgetDeviceIdForTesting();
// Tests: getDevId answers this until forgetDeviceIdForTesting (a platform
// that has no device id answers "" or the all-zero identifier).
void setDeviceIdForTesting(const std::string& id);

}  // namespace bridge

namespace tavrin::common {

void initApp();
// The exit confirmation; confirming quits cleanly (settings written).
// Asked again while it is open, it closes.
void showExitGame();
bool isExitPromptOpen();
void showFeedback(int kind);
void showMoreGames();
void showToast(const std::string& text);

std::string getDevId();
std::string getAppPkgName();
std::string getAppVersion();
bool isBreakDevice();
std::string getSystemLanguage();

void onEvent(const std::string& eventId, const std::string& value);
void onEventDuration(const std::string& eventId, const std::string& value, long long milliseconds);

// "" when not configured.
std::string getOnlineConfigParams(const std::string& name);

// Social login for an external account: result keys "ret", "openid",
// "nickname", "figureurl_qq_1", "province", "city", "gender". On the
// desktop there is none: the callback gets "ret" = "-1" on the next frame.
using LoginResult = std::map<std::string, std::string>;
void socialLogin(int platform, std::function<void(const LoginResult&)> done);

// Text sharing with its result (true: shared) on a later frame.
void shareText(const std::string& text, std::function<void(bool shared)> done);
// Sharing a picture file (a screenshot) with a text.
void shareScreenshot(const std::string& picturePath, const std::string& text,
                     std::function<void(bool shared)> done);

// The maker's guide view: a full-screen slide show of folder/1.ext,
// folder/2.ext, ... for the caller to add where it likes (named "GuideView");
// a tap turns the page, and onFinished runs once after the last page has
// been passed (at once, on the next frame, when there are no pages).
engine::RefPtr<engine::Node> createGuideView(const std::string& folder, const std::string& extension,
                                             std::function<void()> onFinished);

}  // namespace tavrin::common

std::string PUB_GetGlobelIntent();
void PUB_SetGlobelIntent(const std::string& intent);
bool PUB_IsShowShare();
bool PUB_IsShowMoreApp();
bool PUB_IsShowFeedBack();
bool PUB_ShowLoginBtn();
bool PUB_IsShowRealNameRegistration();
bool PUB_QynCheckNetRight();
bool PUB_IsInstallApp(const std::string& appId);
void PUB_OpenApp(const std::string& appId);

// Share the game itself (kind -1: the default text).
void shareApp(int kind);
std::string getClipboardMsg();
void copyMsgToClipboard(const std::string& text);

class TavrinAd {
public:
    static void showBanner();
    static void hideBanner();
    // Height of the banner in design units (0 on the desktop).
    static float getAdBannerOffset();
    static void showInterstitial(int placement);
    // Rewarded video; the result (0: watched) on a later frame.
    static void playVideo(std::function<void(int result)> done);
};

namespace ns_common {

// The coin balance the maker keeps for the player.
class MyUserHelper {
public:
    static MyUserHelper* getInstance();
    int getCoins() const;
    void addCoins(int coins);
};

// The online-parameter client; the game reads values through
// tavrin::common::getOnlineConfigParams.
void QynCommonParamGet();

}  // namespace ns_common

class CQynHttpClient {
public:
    // Blocking HTTP GET for code on a worker thread (thread-safe). Returns the
    // status code (0 when no answer came, or the body was above maxBodyBytes)
    // and fills body.
    static int GetHttpResult(const std::string& url, std::string& body,
                             std::size_t maxBodyBytes = 64u << 20, double timeoutSeconds = 10);
};
