#pragma once
// The hostile-client suite's common ground: the real fivara-server binary on
// free loopback ports, and a bystander who keeps heartbeating from another
// loopback address while an attack runs, so a test can show that no other
// user noticed (every heartbeat answered, none late).
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "HallPeer.h"
#include "ServerProcess.h"

namespace server::test {

class HostileServer {
  public:
    // `flags` come after the suite's own (no house players).
    explicit HostileServer(std::vector<std::string> flags = {});
    uint16_t port() const { return port_; }
    bool up() { return port_ != 0 && process_.waitExit(std::chrono::milliseconds(0)) == -1; }
    std::string log() const { return process_.logText(); }
    // How many log lines hold `text`.
    size_t logCount(const std::string& text) const;
    // The same, once at least `atLeast` are there or the time-out passed: a
    // connection's close is logged just after its socket closes.
    size_t logCountSoon(const std::string& text, size_t atLeast,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(3000)) const;
    std::string dbPath() const { return (process_.dataDir() / "fivara-server.db").string(); }
    pid_t pid() const { return process_.pid(); }

  private:
    static std::vector<std::string> withDefaults(std::vector<std::string> flags);
    looptest::ServerProcess process_;
    uint16_t port_ = 0;
};

// A logged-in user from 127.0.0.2 sending a heartbeat every 50 ms on its own
// thread until stopped; the report says whether any went unanswered and the
// worst round trip.
class Bystander {
  public:
    explicit Bystander(uint16_t port, const std::string& device = "bystander-device");
    ~Bystander();
    bool loggedIn() const { return loggedIn_; }
    // Stops the heartbeats; true when every one was answered within `worst`.
    bool unharmed(std::chrono::milliseconds worst = std::chrono::milliseconds(2000));
    std::string report() const;

  private:
    void run();
    TestPeer peer_;
    bool loggedIn_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    int sent_ = 0;
    int missed_ = 0;
    std::chrono::milliseconds slowest_{0};
};

// A body of `bytes` bytes holding `userId` in every aligned word: whatever
// layout a command has, its user id fields name the sender itself.
std::vector<uint8_t> bodyOfUser(uint32_t userId, size_t bytes = 400);

}  // namespace server::test
