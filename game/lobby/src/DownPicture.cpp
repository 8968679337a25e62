/*
 * Downloads avatar pictures and keeps them in the writable directory, named by user id. A request
 * must pass the checks of its name and address, and is dropped when the file exists or is already
 * on its way. The answer comes back through the singleton, which frees the name for another try
 * and writes the file only if the body is complete.
 */
#include "lobby/DownPicture.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"

namespace {

// The prefix is in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // The size is compared first, since std::equal reads as many characters of the text as the
    // prefix has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // The cast matters: std::tolower is undefined for a negative char, which a
               // non-ASCII byte can be.
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The result points into the caller's text, which must outlive it; isWholePicture() keeps the
// header in a named string for this reason.
std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

DownPicture* DownPicture::getInstance() {
    static DownPicture instance;
    return &instance;
}

std::string DownPicture::avatarFileName(uint32_t userId) {
    return std::to_string(userId) + ".png";
}

bool DownPicture::isPictureUrl(const std::string& url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (startsWithNoCase(url, scheme)) {
            const std::string_view rest = std::string_view(url).substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    return false;
}

// The name is joined to the writable path, so it may hold digits before the suffix and nothing
// else, which rules out separators and dots. "1001.png" passes, ".png" and "a1.png" do not.
bool DownPicture::isAvatarFileName(const std::string& fileName) {
    constexpr std::string_view kSuffix = ".png";
    constexpr std::size_t kMaxIdDigits = 10;  // a 32-bit user id
    if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix)) return false;
    const std::string_view id =
        std::string_view(fileName).substr(0, fileName.size() - kSuffix.size());
    return id.size() <= kMaxIdDigits && allDigits(id);
}

// True means a request was sent. False covers a refusal as well as a picture already there or
// being fetched.
bool DownPicture::downLoadPictures(const std::string& url, const std::string& fileName) {
    if (!isAvatarFileName(fileName)) {
        engine::logError("avatar: refused the file name \"" + fileName + "\"");
        return false;
    }
    if (!isPictureUrl(url)) {
        engine::logError("avatar: refused the address of " + fileName + " (not http or https)");
        return false;
    }
    auto* files = engine::FileUtils::getInstance();
    if (files->isFileExist(files->getWritablePath() + fileName)) return false;
    // Marks the name as in flight. It comes after the other checks, so a refused request leaves no
    // mark that would block later ones.
    if (!pending_.insert(fileName).second) return false;

    engine::HttpRequest request;
    request.url = url;
    // The tag brings the file name back with the response, both to clear the mark and to name the
    // file.
    request.tag = fileName;
    request.timeoutSeconds = kTimeoutSeconds;
    request.maxBodyBytes = kMaxPictureBytes;
    engine::HttpClient::getInstance()->send(std::move(request), [](const engine::HttpResponse& r) {
        DownPicture::getInstance()->onHttpResponseForPic(r);
    });
    return true;
}

bool DownPicture::isWholePicture(const engine::HttpResponse& response) {
    if (response.statusCode != 200) return false;
    const std::string value = response.header("Content-Length");
    const std::string_view length = trimmedBlanks(value);
    // Nineteen digits always fit in 64 unsigned bits, so std::stoull cannot throw for range. An
    // empty or non-numeric length is refused too.
    if (!allDigits(length) || length.size() > 19) return false;
    return std::stoull(std::string(length)) == response.body.size();
}

void DownPicture::onHttpResponseForPic(const engine::HttpResponse& response) {
    // Cleared before the outcome is looked at, so a failed download can be asked for again.
    pending_.erase(response.tag);
    if (!response.succeeded) {
        engine::logError("avatar: response failed");
        engine::logError("avatar: error buffer: " + response.error);
        return;
    }
    if (!isWholePicture(response)) {
        engine::logError("avatar: " + response.tag + " came incomplete or without its length");
        return;
    }
    handlePictures(response.tag, response.body);
}

void DownPicture::handlePictures(const std::string& fileName, const std::string& body) {
    auto* files = engine::FileUtils::getInstance();
    // The write logs its own failure and leaves any previous picture as it was.
    files->writeFileAtomically(files->getWritablePath() + fileName, body);
}
