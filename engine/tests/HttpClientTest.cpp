/*
 * Exercises the HTTP client against small servers on the loopback interface, so status, headers,
 * redirects and failures come from real sockets. Each server runs one thread that records a
 * request head, asks the test's responder for an answer and sends it. On the client side the
 * fixture sends a request, waits for the workers to finish, checks that no callback has run, and
 * only then drains the main thread queue. The response is therefore read on the test's own thread
 * after both steps.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/HttpClient.h"
#include "engine/MainThread.h"
#include "engine/WorkerThreads.h"

namespace {

using engine::HttpClient;
using engine::HttpFailure;
using engine::HttpRequest;
using engine::HttpResponse;

// A listening socket on 127.0.0.1 with an ephemeral port; -1 on failure.
int listenOnLoopback(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Zeroing the address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname() then writes the chosen port back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The steps stop at the first failure, so one branch can close whatever was opened. The length
    // goes in as the buffer size and comes out as the size used.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// A tiny HTTP server for one test: for every request it calls the responder
// with the request head and writes back what it returns; std::nullopt means
// "say nothing and hold the connection" (for timeouts). It stops by itself
// when the test ends.
class TestServer {
  public:
    using Responder = std::function<std::optional<std::string>(const std::string& head)>;

    explicit TestServer(Responder responder) : responder_(std::move(responder)) {
        // The socket listens before the thread starts, so port_ is settled before url() can be
        // called, and an early connection waits in the backlog until serve() accepts it.
        listener_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~TestServer() {
        // The order matters: raise the flag, join, then close. serve() tests the flag between
        // polls, and after the join no other thread uses held_ or the listener.
        stop_ = true;
        thread_.join();
        for (int fd : held_) ::close(fd);
        if (listener_ >= 0) ::close(listener_);
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Returns a copy taken under the lock, because the server thread may still be appending.
    std::vector<std::string> heads() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return heads_;
    }

  private:
    void serve() {
        // Bounded: the loop ends with the test, and each poll waits 20 ms.
        while (!stop_ && listener_ >= 0) {
            pollfd p{listener_, POLLIN, 0};
            // A timeout or a poll error goes back to the loop condition, so stop_ is tested again
            // even when no client ever connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            const std::string head = readHead(client);
            {
                // The head is stored before the answer goes out, so a test that already has its
                // response will find the request in heads().
                std::lock_guard<std::mutex> lock(mutex_);
                heads_.push_back(head);
            }
            const auto answer = responder_(head);
            if (!answer) {
                // Keeping the descriptor open makes the client see silence, not a closed
                // connection. The destructor closes it.
                held_.push_back(client);
                continue;
            }
            // send() may accept only part of the data, so the loop continues from the bytes
            // already sent. MSG_NOSIGNAL turns a client that has hung up into an error return
            // instead of a SIGPIPE that would end the test process.
            for (std::size_t sent = 0; sent < answer->size();) {
                const ssize_t n =
                    ::send(client, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(client);
        }
    }

    std::string readHead(int client) {
        std::string head;
        char buffer[1024];
        // The blank line that ends the head may be split between two reads, so the search covers
        // all the text gathered so far. If the peer closes early or the test stops, the partial
        // head is returned.
        while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<std::size_t>(n));
        }
        return head;
    }

    Responder responder_;
    // With -1 serve() returns at once and the destructor skips the close.
    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    // Empty until the constructor body assigns it, so the members declared below already exist
    // when serve() first uses them.
    std::thread thread_;
    std::vector<int> held_;
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
};

// Each extra header must bring its own CRLF, as in "X-Hop: final\r\n"; the CRLF added after them
// then forms the blank line before the body. Connection: close matches serve(), which handles one
// request per connection.
std::string answer(const std::string& status, const std::string& extraHeaders,
                   const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

class HttpClientTest : public ::testing::Test {
  protected:
    // Keeps loopback requests direct on machines whose environment names a proxy; the last
    // argument replaces a value that is already set.
    HttpClientTest() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // Sends and lets the worker finish, but does not drain: the caller checks
    // that nothing was delivered yet, then calls deliver().
    void start(HttpRequest request) {
        HttpClient::getInstance()->send(std::move(request), [this](const HttpResponse& r) {
            ++calls;
            onMainThread = std::this_thread::get_id() == mainThread;
            response = r;
        });
        ASSERT_TRUE(engine::waitForWorkerThreads(20.0));
    }
    void deliver() { engine::drainMainThreadQueue(); }

    // Needs calls to be 0 on entry, so a test that fetches more than once resets it first. The two
    // checks around deliver() show that the callback waits for the drain and then runs exactly
    // once.
    HttpResponse fetch(HttpRequest request) {
        start(std::move(request));
        EXPECT_EQ(calls, 0) << "delivered before the main thread drained its queue";
        deliver();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(onMainThread);
        return response;
    }

    const std::thread::id mainThread = std::this_thread::get_id();
    int calls = 0;
    bool onMainThread = false;
    HttpResponse response;
};

TEST_F(HttpClientTest, A200BringsStatusHeadersAndBodyOnTheMainThreadOnly) {
    // The explicit length keeps the zero byte inside the body: 6 letters, the zero, 5 letters and
    // 0xff make 13. Without it the string would end after "avatar".
    const std::string body("avatar\0bytes\xff", 13);
    TestServer server([&](const std::string&) {
        return answer("200 OK", "X-Fivara: seven\r\nContent-Type: image/png\r\n", body);
    });
    HttpRequest request;
    request.url = server.url("/avatar/7.png");
    request.headers = {"X-Request-Id: 42"};
    request.tag = "avatar-7";
    const HttpResponse r = fetch(request);

    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.failure, HttpFailure::None);
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_EQ(r.body, body);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.tag, "avatar-7");
    // Sent as X-Fivara and asked for in lower case, so the lookup must ignore case.
    EXPECT_EQ(r.header("x-fivara"), "seven");
    EXPECT_EQ(r.header("Content-Type"), "image/png");
    EXPECT_EQ(r.header("X-Missing"), "");
    ASSERT_EQ(server.heads().size(), 1u);
    const std::string head = server.heads()[0];
    // rfind() with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(head.rfind("GET /avatar/7.png HTTP/1.1\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("X-Request-Id: 42\r\n"), std::string::npos) << head;
}

TEST_F(HttpClientTest, ARedirectIsFollowedAndOnlyTheFinalHeadersAreKept) {
    TestServer server([&](const std::string& head) -> std::optional<std::string> {
        if (head.rfind("GET /old", 0) == 0) {
            return answer("302 Found", "Location: /new\r\nX-Hop: first\r\n", "");
        }
        return answer("200 OK", "X-Hop: final\r\n", "moved here");
    });
    HttpRequest request;
    request.url = server.url("/old");
    const HttpResponse r = fetch(request);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(r.body, "moved here");
    EXPECT_EQ(r.header("X-Hop"), "final");
    // One head for /old and one for /new: the client made the second request itself.
    EXPECT_EQ(server.heads().size(), 2u);
}

TEST_F(HttpClientTest, FailuresAreReportedWithTheirKind) {
    uint16_t closedPort = 0;
    ::close(listenOnLoopback(closedPort));  // nobody listens there any more
    TestServer notFound(
        [](const std::string&) { return answer("404 Not Found", "", "no such page"); });
    TestServer silent([](const std::string&) { return std::nullopt; });
    TestServer big([](const std::string&) { return answer("200 OK", "", std::string(5000, 'b')); });

    struct Case {
        std::string name;
        std::string url;
        double timeout;
        std::size_t maxBody;
        HttpFailure failure;
        // 0 where no HTTP answer arrived. The oversized case still has 200, because the status
        // line comes before the 5000 byte body passes the limit of 1000.
        long status;
    };
    const std::vector<Case> cases = {
        {"404", notFound.url("/x"), 10, 1u << 20, HttpFailure::HttpStatus, 404},
        {"refused", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 10, 1u << 20,
         HttpFailure::CouldNotConnect, 0},
        {"timeout", silent.url("/slow"), 0.3, 1u << 20, HttpFailure::Timeout, 0},
        {"too large", big.url("/big"), 10, 1000, HttpFailure::TooLarge, 200},
        {"local file", "file:///etc/hostname", 10, 1u << 20, HttpFailure::BadUrl, 0},
        {"no url", "", 10, 1u << 20, HttpFailure::BadUrl, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = c.timeout;
        request.maxBodyBytes = c.maxBody;
        const HttpResponse r = fetch(request);
        EXPECT_FALSE(r.succeeded);
        EXPECT_EQ(r.failure, c.failure) << r.error;
        EXPECT_EQ(r.statusCode, c.status);
        EXPECT_FALSE(r.error.empty());
        // An HTTP error still hands over the body the server sent, unlike a rejected URL, which
        // has none.
        if (c.failure == HttpFailure::HttpStatus) {
            EXPECT_EQ(r.body, "no such page");
            EXPECT_EQ(r.error, "HTTP 404");
        }
        if (c.failure == HttpFailure::BadUrl) {
            EXPECT_EQ(r.body, "");
        }
    }
}

TEST_F(HttpClientTest, ManyRequestsEachAnswerOnceWhenDrained) {
    TestServer server([](const std::string& head) {
        // Echoes the path. In "GET /n3 HTTP/1.1" the slash is at 4 and the next space at 7, so
        // three characters, "/n3", are returned.
        const auto start = head.find('/');
        return answer("200 OK", "", head.substr(start, head.find(' ', start) - start));
    });
    std::vector<std::string> bodies;
    for (int i = 0; i < 8; ++i) {
        HttpRequest request;
        request.url = server.url("/n" + std::to_string(i));
        request.tag = std::to_string(i);
        HttpClient::getInstance()->send(
            request, [&bodies](const HttpResponse& r) { bodies.push_back(r.tag + "=" + r.body); });
    }
    ASSERT_TRUE(engine::waitForWorkerThreads(20.0));
    EXPECT_TRUE(bodies.empty());
    engine::drainMainThreadQueue();
    // The requests may finish in any order, so the results are sorted before comparing; the tag
    // shows that each body reached its own callback.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{"0=/n0", "1=/n1", "2=/n2", "3=/n3", "4=/n4",
                                                "5=/n5", "6=/n6", "7=/n7"}));
    // A second drain must find nothing left, or a callback would run twice.
    engine::drainMainThreadQueue();
    EXPECT_EQ(bodies.size(), 8u);
}

}  // namespace
