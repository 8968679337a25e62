/*
 * Turns host names into IPv4 addresses, kept in network byte order, with 0 or an empty list
 * meaning failure. Dotted text is answered at once without any lookup. The fullest route runs the
 * system resolver on the calling thread while a worker fetches an address file over HTTP, and a
 * good file answer wins over the resolver's. A separate route sends its own UDP query to the
 * configured resolver and hands the reply to the DNS parser. The calls block, so a caller must be
 * able to wait.
 */
#include "net/SWL_Gethostbyname.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>

#include "bridge/PlatformBridge.h"
#include "engine/Log.h"
#include "engine/WorkerThreads.h"
#include "net/QynClientLib.h"
#include "net/SWL_Public.h"
#include "protocol/LookupFile.h"

using QYN_CLIENT_LIB::GetTickCount;

namespace {

// The text buffer needs 16 bytes. For address 0 it returns -1 and leaves the buffer untouched.
int copyDotted(uint32_t address, char* text) {
    if (address == 0) return -1;
    SWL_inet_ntoa_r(address, text);
    return 0;
}

// Shared by the lookup and its file fetch; whichever side lets go last frees it.
struct LookupRecord {
    std::mutex mutex;
    std::condition_variable finished;
    // Tells a fetch that ended with address 0 from one that is still running.
    bool done = false;
    uint32_t address = 0;
};

}  // namespace

// Returns the first IPv4 answer, or 0, and leaves canonicalName empty unless the resolver supplied
// one.
uint32_t SWL_ResolveWithCanonicalName(const char* name, std::string& canonicalName) {
    canonicalName.clear();
    if (!name || !*name) return 0;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* answers = nullptr;
    if (::getaddrinfo(name, nullptr, &hints, &answers) != 0) return 0;
    uint32_t address = 0;
    if (answers && answers->ai_family == AF_INET) {
        address = reinterpret_cast<const sockaddr_in*>(answers->ai_addr)->sin_addr.s_addr;
        // Bounded before anything reads it: a canonical name is at most 253
        // bytes, and only its first ten letters matter here.
        if (answers->ai_canonname)
            canonicalName.assign(answers->ai_canonname, strnlen(answers->ai_canonname, 255));
    }
    ::freeaddrinfo(answers);
    return address;
}

uint32_t SWL_Gethostbyname3(const char* name) {
    uint32_t address = 0;
    if (SWL_inet_aton(name, &address) == 0) return address;
    std::string canonical;
    return SWL_ResolveWithCanonicalName(name, canonical);
}

int SWL_Gethostbyname3(const char* name, char* text) {
    return copyDotted(SWL_Gethostbyname3(name), text);
}

// Any failure, from an unfit name to a status other than 200, ends as 0, which the caller takes as
// no answer from the file.
uint32_t GetFromAli(const std::string& host, const net::NetConfig& config, double timeoutSeconds) {
    // Only a host name's characters go into the file's address.
    const bool plainName =
        !host.empty() && host.size() <= 127 &&
        host.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.") ==
            std::string::npos;
    if (!plainName || config.lookupLetters.size() != 26) return 0;
    const std::string url =
        config.fileStoreBase + protocol::lookupFileName(host, config.lookupLetters) + ".dat";
    std::string body;
    // A dotted address is at most 15 bytes: a longer body is refused unread.
    constexpr size_t kMaxBody = 15;
    const int status = CQynHttpClient::GetHttpResult(url, body, kMaxBody, timeoutSeconds);
    if (status != 200 || body.empty() || body.size() > kMaxBody) return 0;
    return SWL_AddressFromLookupFile(body, config.lookupOffset);
}

uint32_t SWL_Gethostbyname4(const char* name, const net::NetConfig& config) {
    uint32_t dotted = 0;
    if (SWL_inet_aton(name, &dotted) == 0) return dotted;
    // The same 127-character limit as in GetFromAli, checked here before a thread is started.
    if (!name || std::strlen(name) > 127) return 0;

    // The resolver may use up to 2499 ms and still be followed by the 1000 ms grace, 3499 ms in
    // all, just inside the file's 3.5 seconds.
    constexpr uint32_t kGraceAfterMs = 2499;
    constexpr auto kGrace = std::chrono::milliseconds(1000);
    // Long enough for the grace second after a slow resolver, never longer.
    constexpr double kFileTimeoutSeconds = 3.5;

    auto record = std::make_shared<LookupRecord>();
    const uint32_t start = GetTickCount();
    // Everything is captured by value, because this function may return while the worker still
    // runs; references to name or config could dangle by then.
    engine::startWorkerThread([record, host = std::string(name), config] {
        const uint32_t address = GetFromAli(host, config, kFileTimeoutSeconds);
        std::lock_guard lock(record->mutex);
        record->address = address;
        record->done = true;
        record->finished.notify_all();
    });

    std::string canonical;
    uint32_t address = SWL_ResolveWithCanonicalName(name, canonical);
    // A canonical name equal to the one asked for, letter case aside, is no alias and so carries
    // nothing to reveal.
    if (address != 0 && !canonical.empty() && strcasecmp(canonical.c_str(), name) != 0)
        address = SWL_RevealAddress(address, canonical, config.addressTable);

    std::unique_lock lock(record->mutex);
    // The wait is skipped when the file is already in or the resolver was slow: after 400 ms of
    // resolving it waits at most until 1400 ms, after 3000 ms not at all. The predicate guards
    // against spurious wake-ups.
    if (!record->done && GetTickCount() - start <= kGraceAfterMs)
        record->finished.wait_for(lock, kGrace, [&] { return record->done; });
    // The file's address is preferred; a fetch that failed or is still under way leaves the
    // resolver's result, which may itself be 0.
    if (record->done && record->address != 0) return record->address;
    return address;
}

int SWL_Gethostbyname4(const char* name, char* text, const net::NetConfig& config) {
    return copyDotted(SWL_Gethostbyname4(name, config), text);
}

namespace {

uint16_t read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

}  // namespace

// Asks the configured resolver directly over UDP and returns the addresses of its reply, or an
// empty list on failure.
std::vector<uint32_t> SWL_Gethostbyname(const char* name, const net::NetConfig& config) {
    uint32_t dotted = 0;
    if (SWL_inet_aton(name, &dotted) == 0) return {dotted};
    if (!name) return {};
    const uint16_t id = QYN_CLIENT_LIB::PUB_Get16BitRandom();
    const std::vector<uint8_t> query = SWL_BuildDnsQuery(name, id);
    if (query.empty()) return {};

    sockaddr_in resolver{};
    resolver.sin_family = AF_INET;
    resolver.sin_port = htons(config.resolverPort);
    if (SWL_inet_aton(config.resolverAddress.c_str(), &resolver.sin_addr.s_addr) != 0) return {};
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        SWL_PrintError();
        return {};
    }
    std::vector<uint32_t> addresses;
    uint8_t reply[2048];
    // Up to three sends share one id, so a late reply to the first still counts during the second.
    // A matching reply without addresses also leads to another send.
    for (int attempt = 0; attempt < 3 && addresses.empty(); ++attempt) {
        if (::sendto(fd, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&resolver),
                     sizeof resolver) < 0) {
            SWL_PrintError();
            break;
        }
        const uint32_t start = GetTickCount();
        for (;;) {
            // Measured from the send, so ignored packets do not extend the wait: with dnsWaitMs
            // 1000 and a stray packet at 300 ms, 700 ms are left.
            const int left = config.dnsWaitMs - static_cast<int>(GetTickCount() - start);
            pollfd p{fd, POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, left) <= 0) break;
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t n = ::recvfrom(fd, reply, sizeof reply, 0,
                                         reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) break;
            // UDP delivers packets from any sender, so both address and port must be the
            // resolver's before the content is looked at.
            if (from.sin_addr.s_addr != resolver.sin_addr.s_addr ||
                from.sin_port != resolver.sin_port) {
                engine::logError("dns: a reply from another address was ignored");
                continue;
            }
            // At least two bytes must have arrived before the id is read; otherwise it would come
            // from an earlier packet's leftovers or unset memory.
            if (n < 2 || read16(reply) != id) continue;
            addresses = SWL_ParseDnsReply(reply, static_cast<size_t>(n), id);
            break;
        }
    }
    ::close(fd);
    return addresses;
}

uint32_t SWL_Gethostbyname2(const char* name, const net::NetConfig& config) {
    const std::vector<uint32_t> all = SWL_Gethostbyname(name, config);
    return all.empty() ? 0 : all.front();
}
