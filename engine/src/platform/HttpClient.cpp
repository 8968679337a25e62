#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "engine/MainThread.h"
#include "engine/WorkerThreads.h"

namespace engine {

namespace {

constexpr double kDefaultTimeoutSeconds = 30.0;
constexpr long kMaxRedirects = 5;

struct Transfer {
    HttpResponse* response;
    std::size_t maxBodyBytes;
    bool tooLarge = false;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    std::string& body = transfer->response->body;
    if (body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::string_view line = trimmed(std::string_view(data, bytes));
    auto& headers = transfer->response->headers;
    if (line.rfind("HTTP/", 0) == 0) {
        headers.clear();  // a new answer (after a redirect or an interim 1xx)
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(std::string(trimmed(line.substr(0, colon))),
                             std::string(trimmed(line.substr(colon + 1))));
    }
    return bytes;
}

HttpFailure failureOf(CURLcode code, const Transfer& transfer) {
    switch (code) {
        case CURLE_OK:
            return HttpFailure::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::Timeout;
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::CouldNotConnect;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpFailure::CouldNotResolve;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        case CURLE_WRITE_ERROR:
            return transfer.tooLarge ? HttpFailure::TooLarge : HttpFailure::Other;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpFailure::BadUrl;
        default:
            return HttpFailure::Other;
    }
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Runs on a worker thread.
HttpResponse perform(const HttpRequest& request) {
    HttpResponse response;
    response.tag = request.tag;
    response.url = request.url;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.failure = HttpFailure::Other;
        response.error = "cannot start libcurl";
        return response;
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& header : request.headers) {
        headers.reset(curl_slist_append(headers.release(), header.c_str()));
    }
    const double seconds =
        request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
    const long timeoutMs = std::max(1L, static_cast<long>(seconds * 1000.0));
    Transfer transfer{&response, request.maxBodyBytes};
    char errorText[CURL_ERROR_SIZE] = "";

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals and threads do not mix
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");  // any encoding libcurl can undo
    curl_easy_setopt(c, CURLOPT_USERAGENT, "fivara/1.0");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &response.statusCode);
    response.failure = failureOf(code, transfer);
    if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : curl_easy_strerror(code);
        if (transfer.tooLarge) response.error = "the answer is larger than allowed";
    } else if (response.statusCode < 200 || response.statusCode > 299) {
        response.failure = HttpFailure::HttpStatus;
        response.error = "HTTP " + std::to_string(response.statusCode);
    } else {
        response.succeeded = true;
    }
    return response;
}

}  // namespace

std::string HttpResponse::header(std::string_view name) const {
    const auto sameName = [name](const std::string& other) {
        return std::equal(
            other.begin(), other.end(), name.begin(), name.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    for (const auto& [key, value] : headers) {
        if (sameName(key)) return value;
    }
    return "";
}

HttpClient* HttpClient::getInstance() {
    static HttpClient instance;
    return &instance;
}

// Global set-up once, before any worker can start a transfer; never undone,
// since detached workers may still be using libcurl at exit.
HttpClient::HttpClient() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpResponse HttpClient::sendAndWait(const HttpRequest& request) { return perform(request); }

void HttpClient::send(HttpRequest request, HttpCallback callback) {
    startWorkerThread([request = std::move(request), callback = std::move(callback)] {
        auto response = std::make_shared<const HttpResponse>(perform(request));
        performFunctionInMainThread([response, callback] {
            if (callback) callback(*response);
        });
    });
}

}  // namespace engine
