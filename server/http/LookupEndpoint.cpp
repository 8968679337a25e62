/*
 * Serves one fixed body at one path, one request per connection. accept registers a
 * LookupConnection and starts it; the connection reads until the blank line that ends the head,
 * has answer build the whole response, writes it and closes. Every ending goes through close,
 * which removes the connection from the owner's maps. Pending operations hold a shared pointer to
 * their connection, so it outlives its removal until they have finished.
 */
#include "http/LookupEndpoint.h"

#include <array>

#include "core/Log.h"

namespace server {
namespace {

constexpr size_t kMaxRequestHead = 8 * 1024;

// Content-Length is the body's size even when the body is withheld, so HEAD gets the same headers
// as GET.
std::string response(const char* status, const std::string& body, bool withBody) {
    std::string out = std::string("HTTP/1.1 ") + status +
                      "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    if (withBody) out += body;
    return out;
}

}  // namespace

class LookupConnection : public std::enable_shared_from_this<LookupConnection> {
  public:
    LookupConnection(LookupEndpoint& owner, asio::ip::tcp::socket socket, uint64_t id)
        : owner_(owner), socket_(std::move(socket)), deadline_(owner.loop_), id_(id) {}

    void start() {
        asio::error_code ec;
        auto peer = socket_.remote_endpoint(ec);
        logLine("http #%llu %s:%u open", static_cast<unsigned long long>(id_),
                peer.address().to_string().c_str(), peer.port());
        deadline_.expires_after(owner_.timeout_);
        // One timer covers reading and writing and is not restarted by progress. Cancelling it in
        // close calls this with an error, which is ignored.
        deadline_.async_wait([self = shared_from_this()](const asio::error_code& e) {
            if (!e) self->close("time-out");
        });
        readMore();
    }

    // May be called again by a late timer or write completion; open_ lets only the first call act.
    // The caller must hold a shared pointer, because forget drops the owner's.
    void close(const char* why) {
        if (!open_) return;
        open_ = false;
        asio::error_code ignored;
        deadline_.cancel();
        socket_.close(ignored);
        logLine("http #%llu closed: %s", static_cast<unsigned long long>(id_), why);
        owner_.forget(id_);
    }

  private:
    void readMore() {
        socket_.async_read_some(asio::buffer(buffer_),
                                [self = shared_from_this()](const asio::error_code& ec, size_t n) {
                                    self->onRead(ec, n);
                                });
    }

    void onRead(const asio::error_code& ec, size_t n) {
        // A read still pending when the connection was closed ends here.
        if (!open_) return;
        if (ec) return close(ec == asio::error::eof ? "peer closed" : "read error");
        head_.append(reinterpret_cast<const char*>(buffer_.data()), n);
        // Searches the whole head each time, so an end mark split between two reads is still
        // found.
        size_t end = head_.find("\r\n\r\n");
        if (end == std::string::npos && head_.size() < kMaxRequestHead) return readMore();
        if (end == std::string::npos) {
            reply(response("431 Request Header Fields Too Large", "", false));
            return;
        }
        reply(owner_.answer(head_.substr(0, end)));
    }

    // The text moves into a member because async_write needs the buffer to stay alive until it
    // completes.
    void reply(std::string text) {
        out_ = std::move(text);
        asio::async_write(socket_, asio::buffer(out_),
                          [self = shared_from_this()](const asio::error_code& ec, size_t) {
                              asio::error_code ignored;
                              if (!ec)
                                  self->socket_.shutdown(asio::ip::tcp::socket::shutdown_send,
                                                         ignored);
                              self->close(ec ? "write error" : "done");
                          });
    }

    LookupEndpoint& owner_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer deadline_;
    uint64_t id_;
    bool open_ = true;
    std::array<uint8_t, 1024> buffer_;
    std::string head_;
    std::string out_;
};

LookupEndpoint::LookupEndpoint(asio::io_context& loop, std::string path, std::string body,
                               std::chrono::milliseconds timeout)
    : loop_(loop), path_(std::move(path)), body_(std::move(body)), timeout_(timeout) {}

LookupEndpoint::~LookupEndpoint() = default;

// The connection must be owned by a shared pointer before start, which calls shared_from_this. The
// token is released by forget.
void LookupEndpoint::accept(asio::ip::tcp::socket socket, std::shared_ptr<void> token) {
    auto c = std::make_shared<LookupConnection>(*this, std::move(socket), ++lastId_);
    open_.emplace(lastId_, c);
    if (token) tokens_.emplace(lastId_, std::move(token));
    c->start();
}

void LookupEndpoint::closeAll() {
    // Iterates over a copy, because each close erases its entry from open_.
    auto all = open_;
    for (auto& [id, c] : all) c->close("shutdown");
}

std::string LookupEndpoint::answer(const std::string& head) const {
    // Request line: METHOD SP TARGET SP HTTP/x.y
    std::string line = head.substr(0, head.find("\r\n"));
    // For "GET /x HTTP/1.1", a is 3 and b is 6, so the target is the two characters from position
    // 4. A missing space leaves b at npos, which answers 400.
    size_t a = line.find(' ');
    size_t b = a == std::string::npos ? a : line.find(' ', a + 1);
    if (b == std::string::npos || line.compare(b + 1, 5, "HTTP/") != 0)
        return response("400 Bad Request", "", false);
    std::string method = line.substr(0, a);
    std::string target = line.substr(a + 1, b - a - 1);
    // The query is ignored: "/x?v=1" is compared as "/x".
    target = target.substr(0, target.find('?'));
    bool head_only = method == "HEAD";
    if (method != "GET" && !head_only) return response("405 Method Not Allowed", "", false);
    if (target != path_) return response("404 Not Found", "", false);
    return response("200 OK", body_, !head_only);
}

}  // namespace server
