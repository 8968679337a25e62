#pragma once
// Asynchronous HTTP GET. Each request runs libcurl on its own counted worker
// thread (startWorkerThread); the answer is handed to the main thread with
// performFunctionInMainThread, so the callback always runs on the main
// thread, during a later frame, and never inside send(). A callback that
// captures an object must make sure the object is still alive then (or
// capture a weak handle).
//
// Only http:// and https:// URLs are fetched, also across redirects (at most
// 5 are followed); TLS certificates are verified.
//
// send() may be called from any thread.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;      // "Name: value"
    double timeoutSeconds = 30.0;          // whole request, connecting included
    std::string tag;                       // handed back in the response
    std::size_t maxBodyBytes = 64u << 20;  // a longer body fails the request
};

enum class HttpFailure {
    None,        // succeeded
    HttpStatus,  // an answer arrived, but its status is not 2xx
    Timeout,
    CouldNotConnect,  // refused or unreachable
    CouldNotResolve,
    TooLarge,
    BadUrl,  // malformed, or not http/https
    Other,
};

struct HttpResponse {
    std::string tag;
    std::string url;
    long statusCode = 0;  // 0 when no answer arrived
    // Header lines of the final answer, in order, names as sent.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;        // raw bytes
    bool succeeded = false;  // an answer arrived and its status is 2xx
    HttpFailure failure = HttpFailure::None;
    std::string error;  // "" when succeeded

    // The value of the first header with this name (any case), or "".
    std::string header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

class HttpClient {
  public:
    static HttpClient* getInstance();
    void send(HttpRequest request, HttpCallback callback);
    // The same request done on the calling thread, which waits for the answer
    // (for code that already runs on a worker thread, such as an address
    // lookup). Never call it on the main thread.
    HttpResponse sendAndWait(const HttpRequest& request);

  private:
    HttpClient();
};

}  // namespace engine
