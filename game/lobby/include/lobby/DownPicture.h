#pragma once
// Avatar pictures, fetched over HTTP into the writable directory as
// "<user id>.png", where the screens that show a user look for them.
//
// Only http and https addresses are fetched, a picture over kMaxPictureBytes
// is refused, and the file name is made from a user id, never taken from a
// message. A picture is written to a new file and renamed over the old one,
// so a failed or cut download never leaves half a picture, and an existing
// file is never fetched again.
//
// Main thread only; the answer comes back on the main thread in a later
// frame (the engine's HTTP client).

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace engine {
struct HttpResponse;
}

class DownPicture {
  public:
    static constexpr std::size_t kMaxPictureBytes = 1u << 20;
    static constexpr double kTimeoutSeconds = 20.0;

    static DownPicture* getInstance();

    // "<user id>.png".
    static std::string avatarFileName(uint32_t userId);
    // Whether the address is one we fetch: http:// or https:// with a host part.
    static bool isPictureUrl(const std::string& url);
    // Whether the name is one avatarFileName makes.
    static bool isAvatarFileName(const std::string& fileName);

    // Fetches the address into the writable directory under the file name,
    // unless that file exists or the same file is already being fetched.
    // True when a request went out; false, with nothing sent, for an address
    // or file name refused above.
    bool downLoadPictures(const std::string& url, const std::string& fileName);
    bool downLoadAvatar(const std::string& url, uint32_t userId) {
        return downLoadPictures(url, avatarFileName(userId));
    }

    // Whether an answer holds the whole picture: status 200 and a
    // Content-Length that is a decimal number equal to the body's size.
    static bool isWholePicture(const engine::HttpResponse& response);

  private:
    DownPicture() = default;
    void onHttpResponseForPic(const engine::HttpResponse& response);
    void handlePictures(const std::string& fileName, const std::string& body);

    std::set<std::string> pending_;  // file names with a request in flight
};
