#pragma once
// fivara-server as one object: the store thread and, each on its own port
// and each switchable, the gateway, the game server's front door, the
// ranking service and the lookup file endpoint, all on one event-loop
// thread. start() binds every port before the loop runs, so a test that asks
// for port 0 can read the ports chosen; run() is the event loop; stop() may
// be called from any thread.
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <asio.hpp>

#include "config/ServerConfig.h"
#include "core/AddressCounts.h"
#include "core/Connection.h"
#include "core/Listener.h"
#include "core/SessionTable.h"
#include "hall/ForbiddenWords.h"
#include "table/TableRules.h"

namespace server {

class Cluster;
class FrontDoor;
class GatewayService;
class LookupEndpoint;
class RankingService;
class StoreThread;

class Server {
  public:
    explicit Server(ServerConfig config);
    ~Server();

    // Opens the store and binds the enabled services; false with `error`.
    bool start(std::string& error);
    // SIGTERM and SIGINT stop the server (the binary asks for this).
    void handleSignals();
    // Runs the event loop on the calling thread until the server stops.
    void run();
    void stop();

    uint16_t gatewayPort() const { return gatewayListener_.port(); }
    uint16_t gamePort() const { return gameListener_.port(); }
    uint16_t rankingPort() const { return rankingListener_.port(); }
    uint16_t httpPort() const { return httpListener_.port(); }
    size_t openConnections() const;
    // This game server's name among several: `server-id`, or
    // "<advertised address>:<game port>". Known once started.
    const std::string& serverId() const { return serverId_; }

  private:
    bool loadForbiddenWords(std::string& error);
    bool startServices(const asio::ip::address& bind, std::string& error);
    bool startCluster(const std::string& advertised, std::string& error);
    void acceptFramed(asio::ip::tcp::socket socket, const char* service,
                      const ConnectionLimits& limits, ConnectionHandler& handler);
    // The connection's token for the per-address count; null when refused.
    std::shared_ptr<void> roomFor(asio::ip::tcp::socket& socket, const char* service);
    TableSettings tableSettings() const;
    void scheduleSweep();
    void shutdown();

    ServerConfig config_;
    asio::io_context loop_;
    std::unique_ptr<StoreThread> store_;
    ForbiddenWords forbiddenWords_;
    AddressCounts perAddress_;
    SessionTable sessions_;
    ConnectionLimits gameLimits_;
    ConnectionLimits serviceLimits_;
    std::unique_ptr<GatewayService> gateway_;
    std::unique_ptr<FrontDoor> frontDoor_;
    std::unique_ptr<RankingService> ranking_;
    std::unique_ptr<LookupEndpoint> lookup_;
    // Several servers (the `redis` setting); gone before the services above.
    std::unique_ptr<Cluster> cluster_;
    Listener gatewayListener_;
    Listener gameListener_;
    Listener rankingListener_;
    Listener httpListener_;
    asio::steady_timer sweepTimer_;
    std::optional<asio::signal_set> signals_;
    std::chrono::steady_clock::time_point idleSince_;
    std::chrono::steady_clock::time_point lastRefusalLogged_{};
    size_t refusedSinceLogged_ = 0;
    bool stopping_ = false;
    std::string serverId_;
};

}  // namespace server
