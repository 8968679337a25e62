#pragma once
// The ranking-service client: registers the device with the ranking server
// at first launch and keeps its answer.

#include <cstdint>
#include <string>

class CGameBaseInfo {
public:
    static CGameBaseInfo* getInstance();
    // Starts the client for the ranking server at host:port, for a game number.
    static void Start(const std::string& host, uint16_t port, int gameNumber);

    const std::string& host() const { return host_; }
    uint16_t port() const { return port_; }
    int gameNumber() const { return gameNumber_; }
    bool isStarted() const { return started_; }

private:
    std::string host_;
    uint16_t port_ = 0;
    int gameNumber_ = 0;
    bool started_ = false;
};
