#pragma once
// The other end of a loopback connection, spoken in raw protocol: the game
// server's side for a test that plays the server, or a second player at a
// real fivara-server (the game's own connection is one per process). It
// never blocks: what has arrived is read when asked for, and the test's
// frames keep the game side running meanwhile.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "LoopbackPeer.h"
#include "net/NetConfig.h"
#include "protocol/Body.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"

namespace onlinetest {

class RawPeer {
  public:
    // Takes an accepted or connected socket.
    explicit RawPeer(int fd) : fd_(fd) {}
    // Connects to 127.0.0.1:port; connected() tells whether it worked.
    static RawPeer connectTo(uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return RawPeer(-1);
        }
        return RawPeer(fd);
    }
    RawPeer(RawPeer&& o) noexcept : fd_(o.fd_), reader_(o.reader_), got_(std::move(o.got_)) {
        o.fd_ = -1;
    }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    ~RawPeer() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool connected() const { return fd_ >= 0; }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void sendPayload(const std::vector<uint8_t>& payload) {
        looptest::writeAll(fd_, protocol::encodeFrame(payload, word()));
    }
    template <class T>
    void send(uint16_t cmd, const T& body) {
        sendPayload(protocol::makeMessage(cmd, body));
    }
    void sendRaw(uint16_t cmd, const std::vector<uint8_t>& body) {
        sendPayload(protocol::makePayload(cmd, body));
    }
    template <class T>
    void sendRouted(uint16_t cmd, const protocol::RoutingPrefix& route, const T& body) {
        sendPayload(protocol::makeTableMessage(cmd, route, body));
    }

    // True when a message of cmd has arrived and not been taken yet.
    bool has(uint16_t cmd) {
        readAvailable();
        for (const auto& p : got_)
            if (commandOf(p) == cmd) return true;
        return false;
    }
    // The body (after the head) of the first such message, taken; empty
    // when none has arrived.
    std::optional<std::vector<uint8_t>> take(uint16_t cmd) {
        readAvailable();
        for (auto it = got_.begin(); it != got_.end(); ++it) {
            if (commandOf(*it) != cmd) continue;
            std::vector<uint8_t> body(it->begin() + protocol::kHeadBytes, it->end());
            got_.erase(it);
            return body;
        }
        return std::nullopt;
    }
    template <class T>
    std::optional<T> takeBody(uint16_t cmd) {
        T out;
        auto body = take(cmd);
        if (!body || !protocol::decodeBody(*body, out)) return std::nullopt;
        return out;
    }
    // A client's table message: its routing prefix and its body.
    template <class T>
    bool takeRouted(uint16_t cmd, protocol::RoutingPrefix& route, T& out) {
        auto body = take(cmd);
        if (!body) return false;
        std::span<const uint8_t> rest;
        return protocol::splitRouted(*body, route, rest) && protocol::decodeBody(rest, out);
    }
    // True when the other side closed the connection.
    bool closed() {
        readAvailable();
        return closed_;
    }

  private:
    static uint32_t word() { return net::NetConfig().frameWord; }
    static uint16_t commandOf(const std::vector<uint8_t>& payload) {
        protocol::message_head head;
        std::span<const uint8_t> body;
        return protocol::splitPayload(payload, head, body) ? head.command : 0;
    }
    void readAvailable() {
        if (fd_ < 0) return;
        uint8_t buffer[8192];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return;
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) {
                closed_ = true;
                return;
            }
            std::span<const uint8_t> rest(buffer, static_cast<size_t>(n));
            while (!rest.empty()) {
                const auto event = reader_.take(rest);
                if (event == protocol::FrameReader::Event::Payload)
                    got_.push_back(reader_.payload());
                if (event == protocol::FrameReader::Event::TooLong) {
                    closed_ = true;
                    return;
                }
            }
        }
    }

    int fd_;
    protocol::FrameReader reader_{word(), 1u << 20};
    std::deque<std::vector<uint8_t>> got_;
    bool closed_ = false;
};

}  // namespace onlinetest
