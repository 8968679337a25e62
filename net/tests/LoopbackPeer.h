#pragma once
// Real peers on loopback for the transport tests: a listener on a free port
// of 127.0.0.1, a peer thread that is always joined, and framing helpers that
// go through the wire library the server uses too.
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/NetConfig.h"
#include "protocol/Frame.h"
#include "protocol/Scramble.h"

namespace looptest {

inline int entriesIn(const char* folder) {
    int n = 0;
    if (DIR* d = ::opendir(folder)) {
        while (::readdir(d)) ++n;
        ::closedir(d);
    }
    return n;
}
inline int openDescriptors() { return entriesIn("/proc/self/fd"); }
inline int runningThreads() { return entriesIn("/proc/self/task"); }

inline uint16_t boundPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// A socket bound to 127.0.0.1 on a free port; listening unless told not to
// (a bound socket that does not listen refuses every connect).
class Listener {
  public:
    explicit Listener(bool listening = true, int type = SOCK_STREAM) {
        fd_ = ::socket(AF_INET, type | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (listening && type == SOCK_STREAM) ::listen(fd_, 16);
        port_ = boundPort(fd_);
    }
    ~Listener() { ::close(fd_); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    uint16_t port() const { return port_; }
    int fd() const { return fd_; }
    // The next connection, or -1 when none came within the time.
    int accept(int timeoutMs = 5000) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return -1;
        return ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    }

  private:
    int fd_;
    uint16_t port_;
};

// Runs the peer's part on its own thread; joined whatever happens.
class PeerThread {
  public:
    explicit PeerThread(std::function<void()> fn) : thread_(std::move(fn)) {}
    ~PeerThread() { join(); }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::thread thread_;
};

inline void writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

inline std::vector<uint8_t> frameOf(const std::vector<uint8_t>& payload) {
    return protocol::encodeFrame(payload, net::NetConfig().frameWord);
}

// A frame whose length prefix says `length` but carries no payload.
inline std::vector<uint8_t> lengthOnly(uint32_t length) {
    std::vector<uint8_t> out(4);
    protocol::writeLength(out.data(), length);
    return out;
}

// Reads one frame from a blocking socket; empty when the stream ended.
inline std::vector<uint8_t> readFrame(int fd, int timeoutMs = 5000) {
    std::vector<uint8_t> data;
    protocol::FrameReader reader(net::NetConfig().frameWord, 1u << 20);
    uint8_t buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return {};
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return {};
        std::span<const uint8_t> rest(buffer, static_cast<size_t>(n));
        // Test peers read one request at a time: anything behind it is not expected.
        if (reader.take(rest) == protocol::FrameReader::Event::Payload) return reader.payload();
    }
}

// True when the peer closed the connection within the time.
inline bool closedByPeer(int fd, int timeoutMs = 1000) {
    uint8_t b;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    return ::recv(fd, &b, 1, 0) <= 0;
}

inline void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Test settings: quick time-outs, everything else the defaults.
inline net::NetConfig quickConfig() {
    net::NetConfig c;
    c.connectTimeoutMs = 2000;
    c.stallTimeoutMs = 400;
    c.replyTimeoutMs = 400;
    c.dnsWaitMs = 200;
    return c;
}

}  // namespace looptest
