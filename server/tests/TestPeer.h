#pragma once
// Test side of the wire: a blocking loopback client with time-outs (poll),
// and a fivara-server object run on its own thread over a fresh data
// directory, stopped and joined whatever the test does.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/Server.h"
#include "config/ServerConfig.h"

namespace server::test {

using namespace std::chrono_literals;

class TestPeer {
  public:
    explicit TestPeer(uint16_t port);
    // From another loopback address (127.0.0.2, ...), so as not to count
    // against the per-address cap of 127.0.0.1; a receive buffer of
    // `receiveBuffer` bytes when above 0 (a peer that reads slowly).
    TestPeer(uint16_t port, const char* fromAddress, int receiveBuffer = 0);
    ~TestPeer();
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool sendRaw(const std::vector<uint8_t>& bytes);
    bool sendPayload(const std::vector<uint8_t>& payload);
    // One whole unscrambled payload, or nothing when the time-out passes or
    // the server closed first.
    std::optional<std::vector<uint8_t>> readPayload(std::chrono::milliseconds timeout = 2000ms);
    // True when the server closes the connection within the time-out (any
    // bytes still arriving are read and dropped).
    bool closedWithin(std::chrono::milliseconds timeout);
    // Reads everything until the server closes; empty when it did not in time.
    std::optional<std::string> readAll(std::chrono::milliseconds timeout = 2000ms);

  private:
    bool readExact(uint8_t* out, size_t n, std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
};

// Payload with a message head for `command` and `body` behind it.
std::vector<uint8_t> headed(uint16_t command, const std::vector<uint8_t>& body = {});
uint16_t commandOf(const std::vector<uint8_t>& payload);

// A temporary directory, removed with everything in it at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Every service on a free port and short time-outs, data in `dataDir`.
ServerConfig testConfig(const std::string& dataDir);

class RunningServer {
  public:
    explicit RunningServer(ServerConfig config);
    ~RunningServer();
    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    Server& operator*() { return server_; }
    Server* operator->() { return &server_; }

  private:
    Server server_;
    std::string error_;
    bool started_ = false;
    std::thread thread_;
};

}  // namespace server::test
