/*
 * Wraps the system's socket calls for the rest of the network code and converts between dotted
 * text and addresses. Sockets are made non-blocking, so connecting, sending and receiving return
 * at once and the waiting is done separately with poll and a time limit. SWL_TCP_Connect1 runs the
 * whole path: it resolves the host, creates a socket of the matching family, connects it and wraps
 * it in a handle. Failures mostly come back as -1 with the reason in errno. Addresses are 32-bit
 * values whose bytes lie in memory in network order.
 */
#include "net/SWL_Public.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "net/QynClientLib.h"
#include "net/SWL_TCP_Handle.h"

using QYN_CLIENT_LIB::GetTickCount;

namespace {
// Counts SWL_Init calls not yet matched by SWL_Quit.
std::atomic<int> initCount{0};
}

int SWL_Init() {
    // Without this, writing to a connection the peer has closed would end the process by SIGPIPE
    // instead of failing with EPIPE.
    if (initCount.fetch_add(1) == 0) std::signal(SIGPIPE, SIG_IGN);
    return 0;
}

void SWL_Quit() {
    // The compare-and-swap loop keeps surplus calls from taking the count below zero, which a
    // plain decrement would allow. SIGPIPE stays ignored even at zero.
    int n = initCount.load();
    while (n > 0 && !initCount.compare_exchange_weak(n, n - 1)) {
    }
}

int _SWL_TCP_CreateSocket(int family) {
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        SWL_PrintError();
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

namespace {

// poll() for one event, resuming after a signal with the time that is left.
int waitFor(int fd, short events, int timeoutMs) {
    const uint32_t start = GetTickCount();
    for (;;) {
        // After a signal only the rest is waited for: of 100 ms with 40 gone, 60 remain. A
        // negative limit means no limit, so a rest that has run out is raised to 0 below, or poll
        // would wait forever.
        const int left = timeoutMs < 0 ? -1 : timeoutMs - static_cast<int>(GetTickCount() - start);
        pollfd p{fd, events, 0};
        const int r = ::poll(&p, 1, timeoutMs < 0 ? -1 : (left > 0 ? left : 0));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) return 0;
        // Tested before the error bits: a failed connect can report writable and error together,
        // and 1 sends the caller on to read the socket's own error.
        if (p.revents & events) return 1;
        return (p.revents & (POLLERR | POLLHUP | POLLNVAL)) ? -1 : 0;
    }
}

}  // namespace

int SWL_WaitReadable(int fd, int timeoutMs) {
    // A hang-up is reported as readable: the read that follows sees the end.
    return waitFor(fd, POLLIN | POLLHUP, timeoutMs);
}

int SWL_WaitWritable(int fd, int timeoutMs) {
    return waitFor(fd, POLLOUT, timeoutMs);
}

// Returns 0 when connected, -1 on failure with errno set, and 1 when timeoutMs is 0 and the
// connect is still under way. A negative timeoutMs waits without limit.
int _SWL_TCP_Connect(int fd, const _Socket_Address& address, int timeoutMs) {
    const int r = ::connect(fd, reinterpret_cast<const sockaddr*>(&address.address),
                            static_cast<socklen_t>(address.length));
    if (r == 0 || (r < 0 && errno == EISCONN)) return 0;
    // An interrupted connect goes on in the background, like one in progress.
    if (errno != EINPROGRESS && errno != EAGAIN && errno != EINTR) {
        SWL_PrintError();
        return -1;
    }
    if (timeoutMs == 0) return 1;
    const int ready = SWL_WaitWritable(fd, timeoutMs);
    int error = 0;
    socklen_t len = sizeof error;
    // Writable only means that the attempt has ended; a refused connect gets here too. SO_ERROR
    // tells how it ended, with 0 for success.
    if (ready != 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) < 0) error = errno;
    if (ready == 0) error = ETIMEDOUT;
    if (ready < 0 && error == 0) error = EIO;
    if (error != 0) {
        // SO_ERROR hands its code over as a value, so it has to be put into errno for the report
        // and the caller.
        errno = error;
        SWL_PrintError();
        return -1;
    }
    return 0;
}

// Takes the first IPv4 or IPv6 answer in the resolver's order. On failure out stays cleared, with
// family 0.
bool GetAvalidIpAddr(const char* host, uint16_t port, _Socket_Address& out) {
    out = _Socket_Address{};
    if (!host || !*host) return false;
    char service[8];
    std::snprintf(service, sizeof service, "%u", port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_ADDRCONFIG;
    addrinfo* answers = nullptr;
    int r = ::getaddrinfo(host, service, &hints, &answers);
    if (r == EAI_NONAME || r == EAI_ADDRFAMILY || r == EAI_NODATA) {
        // A machine whose only addresses are loopback ones has no family by
        // AI_ADDRCONFIG's count, yet loopback names must still resolve.
        hints.ai_flags = 0;
        r = ::getaddrinfo(host, service, &hints, &answers);
    }
    if (r != 0) return false;
    for (addrinfo* a = answers; a; a = a->ai_next) {
        if ((a->ai_family != AF_INET && a->ai_family != AF_INET6) ||
            a->ai_addrlen > sizeof out.address)
            continue;
        // Copied out because the answer list is freed before returning.
        std::memcpy(&out.address, a->ai_addr, a->ai_addrlen);
        out.family = a->ai_family;
        out.length = static_cast<int32_t>(a->ai_addrlen);
        break;
    }
    ::freeaddrinfo(answers);
    return out.family != 0;
}

// The caller owns the returned handle and ends it with Release, which also closes the socket. On
// failure the result is null and no descriptor is left open.
CSWL_TCP_Handle* SWL_TCP_Connect1(uint16_t port, const char* host, uint16_t, int timeoutMs) {
    _Socket_Address address;
    if (!GetAvalidIpAddr(host, port, address)) {
        SWL_PrintError();
        return nullptr;
    }
    const int fd = _SWL_TCP_CreateSocket(address.family);
    if (fd < 0) return nullptr;
    if (_SWL_TCP_Connect(fd, address, timeoutMs) != 0) {
        SWL_Closesocket(fd);
        return nullptr;
    }
    return new CSWL_TCP_Handle(fd, SWL_TCP_STATUS::Connected);
}

int SWL_TCP_Send(int fd, const char* buffer, int length) {
    return static_cast<int>(
        ::send(fd, buffer, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT));
}

int SWL_TCP_Recv(int fd, char* buffer, int size) {
    return static_cast<int>(::recv(fd, buffer, static_cast<size_t>(size), MSG_DONTWAIT));
}

bool SWL_EWOULDBLOCK() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

int SWL_TCP_Shutdown(int fd, int how) {
    return ::shutdown(fd, how);
}

int SWL_Closesocket(int fd) {
    return ::close(fd);
}

int SWL_inet_aton(const char* text, uint32_t* address) {
    if (!text) return -1;
    uint8_t parts[4];
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return -1;
        unsigned value = 0;
        while (std::isdigit(static_cast<unsigned char>(*p))) {
            value = value * 10 + static_cast<unsigned>(*p++ - '0');
            // Checked after each digit, so a long run of digits cannot overflow value.
            if (value > 255) return -1;
        }
        parts[i] = static_cast<uint8_t>(value);
        if (i < 3 && *p++ != '.') return -1;
    }
    if (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) return -1;
    if (address) std::memcpy(address, parts, 4);
    return 0;
}

int SWL_inet_ntoa_r(uint32_t address, char* buffer) {
    uint8_t b[4];
    std::memcpy(b, &address, 4);
    return std::snprintf(buffer, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

std::string SWL_DottedText(uint32_t address) {
    char text[16];
    SWL_inet_ntoa_r(address, text);
    return text;
}

uint32_t SWL_inet_addr(const char* text) {
    uint32_t address = 0;
    return SWL_inet_aton(text, &address) == 0 ? address : 0xFFFFFFFFu;
}

int SWL_StringAddrToDigit(const char* text, uint32_t* address, uint16_t* port) {
    if (!text) return -1;
    char copy[32];
    std::snprintf(copy, sizeof copy, "%s", text);
    char* colon = std::strchr(copy, ':');
    if (!colon) return -1;
    *colon = '\0';
    uint32_t a = 0;
    if (std::strcmp(copy, "*") != 0 && SWL_inet_aton(copy, &a) != 0) return -1;
    const char* digits = colon + 1;
    const size_t n = std::strlen(digits);
    // Five digits at most keep strtol far from overflow; a value such as 70000 still gets past
    // here and is refused by the range check.
    if (n < 1 || n > 5 || std::strspn(digits, "0123456789") != n) return -1;
    const long value = std::strtol(digits, nullptr, 10);
    if (value > 65535) return -1;
    if (address) *address = a;
    if (port) *port = static_cast<uint16_t>(value);
    return 0;
}

// The buffer must hold 22 bytes: 15 of address, a colon, 5 of port and the closing zero.
int SWL_DigitToStringAddr(uint32_t address, uint16_t port, char* buffer) {
    char dotted[16];
    SWL_inet_ntoa_r(address, dotted);
    return std::snprintf(buffer, 22, "%s:%u", dotted, port);
}
