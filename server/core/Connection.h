#pragma once
// One framed TCP connection of any of the framed services (gateway, game
// server front door, ranking). It decodes frames with a length cap that is
// checked before any allocation (smaller until the peer has logged in),
// limits the message rate, and keeps the times that the session table's
// sweep compares with the login and idle time-outs. Event-loop thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <asio.hpp>

#include "core/RateLimiter.h"
#include "protocol/Frame.h"

namespace server {

class Connection;
class SessionTable;

enum class CloseReason {
    PeerClosed,
    ReadError,
    WriteError,
    TooLong,         // a length prefix above the cap
    RateLimit,       // more messages than the limit allows
    LoginTimeout,    // no login within the login time-out
    IdleTimeout,     // nothing received within the idle time-out
    FrameTimeout,    // a frame begun but not finished within the frame time-out
    Refused,         // the service refused what the peer sent
    OutputOverflow,  // the peer does not read what it is sent
    TakenOver,       // the same account logged in on another connection
    Done,            // the exchange is over (one-shot services)
    Shutdown,        // the server is stopping
};
const char* describe(CloseReason why);

struct ConnectionLimits {
    size_t capBeforeLogin = 0;
    size_t capAfterLogin = 0;
    std::chrono::milliseconds loginTimeout{0};  // 0: no login is expected
    std::chrono::milliseconds idleTimeout{0};   // 0: never idle
    std::chrono::milliseconds frameTimeout{0};  // 0: a frame may take any time
    // Messages within the rate are served; past it, up to twice the rate and
    // burst, they are handed to onRefused (answered, not served); past that
    // the connection closes.
    double ratePerSecond = 0;  // 0: unlimited
    double rateBurst = 1;
    size_t maxPendingOutput = 1u << 22;
    uint32_t frameWord = 0;
};

// What a service does with a connection's messages.
class ConnectionHandler {
  public:
    virtual ~ConnectionHandler() = default;
    // One whole unscrambled payload of at least 4 bytes (head included).
    virtual void onPayload(Connection& c, std::span<const uint8_t> payload) = 0;
    // A payload past the connection's rate: not to be served, at most answered
    // with its command's refusal.
    virtual void onRefused(Connection&, std::span<const uint8_t>) {}
    // The connection has just closed (for whatever reason); nothing can be
    // sent on it any more.
    virtual void onClosed(Connection&) {}
};

class Connection : public std::enable_shared_from_this<Connection> {
  public:
    using Clock = std::chrono::steady_clock;

    Connection(asio::ip::tcp::socket socket, uint64_t id, const char* service,
               const ConnectionLimits& limits, ConnectionHandler& handler, SessionTable& table);

    void start();
    // Frames and scrambles `payload` behind what is already queued. Frames
    // sent within one event-loop turn, and those queued while a write is in
    // flight, go out together in one write.
    void send(std::span<const uint8_t> payload);
    // Closes once every queued byte is written (the reply of a one-shot service).
    void finishAfterSend();
    void close(CloseReason why);

    // The peer has logged in: the larger cap applies and the login clock stops.
    void markLoggedIn();
    // The peer has logged out: the small cap and the login clock again.
    void markLoggedOut();
    // `token` is dropped when the connection closes (the per-address count).
    void holdWhileOpen(std::shared_ptr<void> token) { token_ = std::move(token); }
    bool loggedIn() const { return loggedIn_; }
    bool open() const { return open_; }
    uint64_t id() const { return id_; }
    const char* service() const { return service_; }
    const asio::ip::tcp::endpoint& peer() const { return peer_; }

    // The time-out that has run out at `now`, if any (for the sweep).
    bool expired(Clock::time_point now, CloseReason& why) const;

  private:
    void readMore();
    // The socket has something to read (or an error): one read, no more.
    void onReadable(const asio::error_code& ec);
    void onRead(const asio::error_code& ec, size_t n);
    void flushQueued();
    void writeMore();
    void onWritten(const asio::error_code& ec);

    asio::ip::tcp::socket socket_;
    asio::ip::tcp::endpoint peer_;
    uint64_t id_;
    const char* service_;
    const ConnectionLimits& limits_;
    ConnectionHandler& handler_;
    SessionTable& table_;
    protocol::FrameReader reader_;
    RateLimiter rate_;       // what is served
    RateLimiter hardRate_;   // what is answered at all; past it the connection closes
    Clock::time_point opened_;
    Clock::time_point lastHeard_;
    Clock::time_point frameBegun_;  // when the unfinished frame's first bytes came
    std::vector<uint8_t> queued_;
    std::vector<uint8_t> writing_;
    // The first frame queued on an idle connection, which opens the next
    // write: like a write in flight, it is not counted against the bound.
    size_t leadBytes_ = 0;
    std::shared_ptr<void> token_;
    bool open_ = true;
    bool loggedIn_ = false;
    bool finishing_ = false;
    bool writeBusy_ = false;
    bool flushPosted_ = false;  // queued_ goes out at the end of this turn
    // The last read took less than the buffer holds, so the socket had no
    // more: the next read waits for the socket to be readable first, rather
    // than trying at once (a system call that finds nothing, per message).
    bool drained_ = false;
    std::array<uint8_t, 1024> readBuffer_;
};

}  // namespace server
