/*
 * Starts the real server process for a hostile-client test, searches its log, and keeps a second
 * user's heartbeats going on a background thread while the test attacks. The bystander logs in on
 * the constructing thread and starts the heartbeat thread only if that worked; from then on that
 * thread alone uses the socket. The heartbeat counters are plain fields without a lock, so they
 * may be read only after unharmed() has joined the thread, and report() belongs after it.
 */
#include "HostileSupport.h"

#include "protocol/Commands.h"

namespace server::test {

using namespace std::chrono;

HostileServer::HostileServer(std::vector<std::string> flags)
    : process_(withDefaults(std::move(flags))), port_(process_.port("game")) {}

std::vector<std::string> HostileServer::withDefaults(std::vector<std::string> flags) {
    std::vector<std::string> all = {"--no-house-players"};
    all.insert(all.end(), flags.begin(), flags.end());
    return all;
}

size_t HostileServer::logCount(const std::string& text) const {
    const std::string all = log();
    size_t n = 0;
    // Moving on by one byte counts overlapping hits as well: "aa" is found twice in "aaa".
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
}

size_t HostileServer::logCountSoon(const std::string& text, size_t atLeast,
                                   milliseconds timeout) const {
    const auto deadline = steady_clock::now() + timeout;
    size_t n = logCount(text);
    while (n < atLeast && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        n = logCount(text);
    }
    return n;
}

Bystander::Bystander(uint16_t port, const std::string& device) : peer_(port, "127.0.0.2") {
    loggedIn_ = peer_.connected() && logIn(peer_, device).has_value();
    if (loggedIn_) thread_ = std::thread([this] { run(); });
}

Bystander::~Bystander() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void Bystander::run() {
    while (!stop_) {
        auto sentAt = steady_clock::now();
        ++sent_;
        bool answered = peer_.sendPayload(headed(protocol::kCmdHeartbeat));
        while (answered) {
            // The 3 s run from the sending, so other payloads arriving in between are skipped
            // without extending the wait.
            auto left = duration_cast<milliseconds>(sentAt + 3s - steady_clock::now());
            auto payload = left > 0ms ? peer_.readPayload(left) : std::nullopt;
            if (!payload) answered = false;
            else if (commandOf(*payload) == protocol::kCmdHeartbeat) break;
        }
        if (!answered) {
            ++missed_;
            return;  // the connection is gone or stuck: nothing more to learn
        }
        slowest_ = std::max(slowest_, duration_cast<milliseconds>(steady_clock::now() - sentAt));
        std::this_thread::sleep_for(50ms);
    }
}

bool Bystander::unharmed(milliseconds worst) {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return loggedIn_ && sent_ > 0 && missed_ == 0 && slowest_ <= worst;
}

std::string Bystander::report() const {
    return "bystander: " + std::to_string(sent_) + " heartbeats, " + std::to_string(missed_) +
           " unanswered, slowest " + std::to_string(slowest_.count()) + " ms";
}

std::vector<uint8_t> bodyOfUser(uint32_t userId, size_t bytes) {
    std::vector<uint8_t> body(bytes);
    // Lowest byte first: user 10001 (0x2711) becomes 11 27 00 00 in each word. One to three bytes
    // left at the end stay zero.
    for (size_t i = 0; i + 4 <= bytes; i += 4)
        for (int b = 0; b < 4; ++b) body[i + b] = static_cast<uint8_t>(userId >> (8 * b));
    return body;
}

}  // namespace server::test
