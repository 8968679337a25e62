/*
 * Speaks the framed protocol over a blocking loopback socket and runs a server on a thread of its
 * own for the tests. Outgoing payloads are framed and sent whole; incoming ones are read as a
 * length, then a body, then unscrambled. Each read turns its time-out into one fixed deadline and
 * polls before every recv, so bytes that trickle in cannot stretch the wait.
 */
#include "TestPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstdlib>
#include <filesystem>

#include "core/Log.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"
#include "protocol/Scramble.h"

namespace server::test {
namespace {

int msLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative time-out would make poll wait forever, so a passed deadline becomes 0, which
    // still picks up data that is already there.
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

TestPeer::TestPeer(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd_);
        // The value -1 is what connected() tests, and it keeps the destructor from closing the
        // descriptor twice.
        fd_ = -1;
    }
}

TestPeer::TestPeer(uint16_t port, const char* fromAddress, int receiveBuffer) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    // The buffer size is set before connect because TCP settles its window scaling during the
    // handshake.
    if (receiveBuffer > 0)
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, fromAddress, &from.sin_addr);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The source port stays 0, so bind fixes only the address and the kernel picks the port.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

TestPeer::~TestPeer() {
    if (fd_ >= 0) ::close(fd_);
}

bool TestPeer::sendRaw(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool TestPeer::sendPayload(const std::vector<uint8_t>& payload) {
    return sendRaw(protocol::encodeFrame(payload, protocol::kDefaultFrameWord));
}

bool TestPeer::readExact(uint8_t* out, size_t n, std::chrono::steady_clock::time_point deadline) {
    size_t got = 0;
    while (got < n) {
        pollfd p{fd_, POLLIN, 0};
        // Bytes read before a time-out are not kept for the next call, so after a partial read the
        // stream no longer starts at a frame.
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return false;
        ssize_t r = ::recv(fd_, out + got, n - got, 0);
        if (r <= 0) return false;
        got += static_cast<size_t>(r);
    }
    return true;
}

std::optional<std::vector<uint8_t>> TestPeer::readPayload(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    uint8_t length[4];
    if (!readExact(length, 4, deadline)) return std::nullopt;
    std::vector<uint8_t> payload(protocol::readLength(length));
    if (!readExact(payload.data(), payload.size(), deadline)) return std::nullopt;
    protocol::unscramble(payload.data(), payload.size(), protocol::kDefaultFrameWord);
    return payload;
}

bool TestPeer::closedWithin(std::chrono::milliseconds timeout) {
    return readAll(timeout).has_value();
}

// Text that arrived is returned only once the stream ends; if the deadline passes first, it is
// dropped.
std::optional<std::string> TestPeer::readAll(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string all;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, msLeft(deadline)) <= 0) return std::nullopt;
        char buffer[4096];
        ssize_t r = ::recv(fd_, buffer, sizeof buffer, 0);
        if (r <= 0) return all;  // end of stream or reset: closed
        all.append(buffer, static_cast<size_t>(r));
    }
}

std::vector<uint8_t> headed(uint16_t command, const std::vector<uint8_t>& body) {
    return protocol::makePayload(command, body);
}

uint16_t commandOf(const std::vector<uint8_t>& payload) {
    // The command is little-endian at offset 2: bytes 0x10 0x40 there give 0x4010. A payload too
    // short to hold it gives 0.
    return payload.size() < 4 ? 0 : static_cast<uint16_t>(payload[2] | payload[3] << 8);
}

TempDir::TempDir() {
    char pattern[] = "/tmp/fivara-server-test-XXXXXX";
    // mkdtemp writes the final name into the pattern itself. An empty path marks failure and makes
    // the destructor skip the removal.
    path_ = ::mkdtemp(pattern) ? pattern : "";
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

ServerConfig testConfig(const std::string& dataDir) {
    ServerConfig c;
    c.dataDir = dataDir;
    c.gateway.port = c.game.port = c.ranking.port = c.http.port = 0;
    c.loginTimeoutSeconds = 2;
    c.idleTimeoutSeconds = 2;
    c.serviceIdleTimeoutSeconds = 2;
    return c;
}

RunningServer::RunningServer(ServerConfig config) : server_(std::move(config)) {
    setLogQuiet(std::getenv("FIVARA_SERVER_TEST_LOG") == nullptr);
    started_ = server_.start(error_);
    // The thread exists only after a successful start, so started() and error() are settled when
    // the constructor returns.
    if (started_) thread_ = std::thread([this] { server_.run(); });
}

RunningServer::~RunningServer() {
    // stop comes before join, which waits for run() to return. After a failed start there is no
    // thread to join.
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace server::test
