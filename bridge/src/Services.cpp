// Analytics, online parameters, coins, adverts, HTTP, the clipboard and
// sharing.

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "BridgeTexts.h"
#include "DesktopState.h"
#include "OnlineParamsText.h"
#include "bridge/PlatformBridge.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/UserDefault.h"

namespace {

// One JSON object a line; nothing leaves the machine.
void appendAnalytics(nlohmann::json event) {
    // The event was passed by value, so the time is added to this function's own copy.
    event["time"] = engine::Clock::instance().wallMs();
    // Opened for each event and closed on return, so a finished line does not wait in a buffer for
    // the next event.
    std::ofstream out(bridge::writableFile("analytics.log"), std::ios::app);
    if (!out) {
        // Static, so a directory that cannot be written is logged once per process. Each event
        // that meets the failure is dropped.
        static bool reported = false;
        if (!reported) engine::logError("cannot write analytics.log");
        reported = true;
        return;
    }
    // Replacement characters keep a line of bad UTF-8 from stopping the log.
    out << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

// The one map shared by loadOnlineParams, which fills it, and getOnlineConfigParams, which reads
// it. It is empty until the first load.
std::unordered_map<std::string, std::string>& onlineParams() {
    static std::unordered_map<std::string, std::string> params;
    return params;
}

void loadOnlineParams() {
    auto& params = onlineParams();
    // Cleared before the file is read, so a file that has since disappeared leaves no old values
    // behind.
    params.clear();
    const auto text = engine::FileUtils::getInstance()->getStringFromFile(
        bridge::writableFile("fivara.conf"));
    if (!text) return;
    params = bridge::parseOnlineParams(*text);
}

// Balances are stored under this key; with another one, existing players would start again from 0.
constexpr const char* kCoinKey = "maker_coin_balance";

// Puts a callback off to the main thread's queue, so the function that was given it returns first
// and the caller is not re-entered.
void later(std::function<void()> fn) { engine::performFunctionInMainThread(std::move(fn)); }

}  // namespace

namespace tavrin::common {

void onEvent(const std::string& eventId, const std::string& value) {
    // nlohmann::json turns a list of pairs with string keys into an object, here {"event": ...,
    // "value": ...}.
    appendAnalytics({{"event", eventId}, {"value", value}});
}

void onEventDuration(const std::string& eventId, const std::string& value, long long milliseconds) {
    appendAnalytics({{"event", eventId}, {"value", value}, {"duration_ms", milliseconds}});
}

// An unknown name, a key with an empty value and a call before the first load all give an empty
// string.
std::string getOnlineConfigParams(const std::string& name) {
    auto& params = onlineParams();
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

void socialLogin(int platform, std::function<void(const LoginResult&)> done) {
    engine::logInfo("platform: social login (" + std::to_string(platform) +
                    ") is not available on the desktop");
    // Captured by copy, because the caller's function object may be gone by the time this runs.
    if (done) later([done] { done({{"ret", "-1"}}); });
}

// Sharing here means copying the text and telling the player so. The callback is optional and gets
// true on a later frame.
void shareText(const std::string& text, std::function<void(bool)> done) {
    copyMsgToClipboard(text);
    showToast(bridge::texts::get(bridge::texts::Id::CopiedForSharing));
    engine::logInfo("platform: shared by clipboard: " + text);
    if (done) later([done] { done(true); });
}

void shareScreenshot(const std::string& picturePath, const std::string& text,
                     std::function<void(bool)> done) {
    // Without a text the clipboard keeps what it held.
    if (!text.empty()) copyMsgToClipboard(text);
    showToast(bridge::texts::get(bridge::texts::Id::PictureKept) + picturePath);
    if (done) later([done] { done(true); });
}

}  // namespace tavrin::common

// The nullptr becomes an empty std::function, which shareText checks for and skips.
void shareApp(int) { tavrin::common::shareText(bridge::texts::get(bridge::texts::Id::ShareDefault), nullptr); }

std::string getClipboardMsg() {
    auto* app = engine::Application::getInstance();
    return app ? app->getClipboardText() : std::string();
}

void copyMsgToClipboard(const std::string& text) {
    if (auto* app = engine::Application::getInstance()) app->setClipboardText(text);
}

void TavrinAd::showBanner() {}
void TavrinAd::hideBanner() {}
float TavrinAd::getAdBannerOffset() { return 0; }
void TavrinAd::showInterstitial(int) {}
// No video is played; the callback, if there is one, gets -1 later so that a waiting caller can go
// on.
void TavrinAd::playVideo(std::function<void(int)> done) {
    engine::logInfo("platform: no rewarded videos on the desktop");
    if (done) later([done] { done(-1); });
}

namespace ns_common {

MyUserHelper* MyUserHelper::getInstance() {
    static MyUserHelper helper;
    return &helper;
}

int MyUserHelper::getCoins() const { return engine::UserDefault::getInstance()->getIntegerForKey(kCoinKey, 0); }

// Reads the stored balance, adds to it and flushes at once, so the new sum is there after a
// restart.
void MyUserHelper::addCoins(int coins) {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kCoinKey, getCoins() + coins);
    store->flush();
}

void QynCommonParamGet() { loadOnlineParams(); }

}  // namespace ns_common

// Blocks the calling thread until the response is there or the request has failed, and returns the
// HTTP status code. A body over maxBodyBytes gives 0 and an empty body, so no cut-off text is
// taken for a full answer.
int CQynHttpClient::GetHttpResult(const std::string& url, std::string& body, std::size_t maxBodyBytes,
                                  double timeoutSeconds) {
    engine::HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxBodyBytes = maxBodyBytes;
    const engine::HttpResponse response = engine::HttpClient::getInstance()->sendAndWait(request);
    if (response.failure == engine::HttpFailure::TooLarge) {
        body.clear();
        return 0;
    }
    body = response.body;
    return static_cast<int>(response.statusCode);
}
