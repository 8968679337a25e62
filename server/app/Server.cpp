/*
 * Puts the server process together and runs it on one event loop. start() opens the listeners and
 * the store and builds the services, run() serves until shutdown, and stop() may ask for that from
 * elsewhere. Each accepted socket first passes roomFor, which closes it or returns a token that
 * counts it against its address. Gateway, game and ranking sockets then become framed connections
 * in sessions_, while HTTP sockets go to the lookup endpoint. A sweep every second checks the
 * sessions and ends a server that has been idle too long.
 */
#include "app/Server.h"

#include <csignal>
#include <filesystem>

#include "cluster/Cluster.h"
#include "core/Log.h"
#include "front/FrontDoor.h"
#include "gateway/GatewayService.h"
#include "http/LookupEndpoint.h"
#include "protocol/Defaults.h"
#include "protocol/LookupFile.h"
#include "ranking/RankingService.h"
#include "store/OpenStore.h"
#include "store/StoreThread.h"

namespace server {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The address the game should use to reach this process: the bind address,
// or loopback when bound to every address.
std::string reachableAddress(const std::string& configured, const asio::ip::address& bind) {
    if (!configured.empty()) return configured;
    if (bind.is_unspecified()) return "127.0.0.1";
    return bind.to_string();
}

bool ipv4Bytes(const std::string& text, std::array<uint8_t, 4>& out, std::string& error) {
    asio::error_code ec;
    auto a = asio::ip::make_address_v4(text, ec);
    if (ec || a.is_unspecified()) {
        error = "'" + text + "' is not an IPv4 address the game can connect to";
        return false;
    }
    out = a.to_bytes();
    return true;
}

}  // namespace

// The accept handlers use gateway_, frontDoor_, ranking_ and lookup_, which are still null here.
// startServices creates them before the loop runs and calls a handler.
Server::Server(ServerConfig config)
    : config_(std::move(config)),
      gatewayListener_(loop_, "gateway",
                       [this](asio::ip::tcp::socket s) {
                           acceptFramed(std::move(s), "gateway", serviceLimits_, *gateway_);
                       }),
      gameListener_(loop_, "game",
                    [this](asio::ip::tcp::socket s) {
                        acceptFramed(std::move(s), "game", gameLimits_, *frontDoor_);
                    }),
      rankingListener_(loop_, "ranking",
                       [this](asio::ip::tcp::socket s) {
                           acceptFramed(std::move(s), "ranking", serviceLimits_, *ranking_);
                       }),
      httpListener_(loop_, "http",
                    [this](asio::ip::tcp::socket s) {
                        // The endpoint keeps its own connections, so only the token goes along;
                        // openConnections adds them through lookup_->size().
                        if (auto token = roomFor(s, "http"))
                            lookup_->accept(std::move(s), std::move(token));
                    }),
      sweepTimer_(loop_) {
    gameLimits_.capBeforeLogin = protocol::kMaxPayloadBeforeLogin;
    gameLimits_.capAfterLogin = protocol::kMaxPayload;
    gameLimits_.loginTimeout = seconds(config_.loginTimeoutSeconds);
    gameLimits_.idleTimeout = seconds(config_.idleTimeoutSeconds);
    gameLimits_.frameTimeout = seconds(config_.frameTimeoutSeconds);
    gameLimits_.ratePerSecond = config_.rateLimit;
    gameLimits_.rateBurst = config_.rateBurst;
    gameLimits_.frameWord = config_.frameWord;
    // The one-shot services never log in and never need more than a small frame.
    serviceLimits_ = gameLimits_;
    // The copy above takes over the frame timeout, the rate and the frame word, so the game limits
    // have to be complete before it.
    serviceLimits_.capAfterLogin = protocol::kMaxPayloadBeforeLogin;
    serviceLimits_.loginTimeout = milliseconds(0);
    serviceLimits_.idleTimeout = seconds(config_.serviceIdleTimeoutSeconds);
}

Server::~Server() {
    // Covers a server that is destroyed without run(), for example after startServices failed:
    // shutdown() does not stop the store thread.
    if (store_) store_->stop();
}

// Returns false with the reason in `error`. The order matters: the game port gives the server id,
// the id opens the store, and the services need the store thread.
bool Server::start(std::string& error) {
    asio::error_code ec;
    asio::ip::address bind = asio::ip::make_address(config_.bind, ec);
    if (ec) {
        error = "bad bind address '" + config_.bind + "'";
        return false;
    }
    std::filesystem::create_directories(config_.dataDir, ec);
    if (!loadForbiddenWords(error)) return false;
    // The game server binds before the store opens: its port is part of the
    // default server id, the store's scope. Nothing is accepted before run().
    if (config_.game.enabled && !gameListener_.open(bind, config_.game.port, error)) return false;
    serverId_ = config_.serverId;
    if (serverId_.empty()) {
        uint16_t port = config_.advertisePort ? config_.advertisePort : gameListener_.port();
        if (port == 0) port = config_.game.port;
        serverId_ = reachableAddress(config_.advertiseAddress, bind) + ":" + std::to_string(port);
    }
    std::string storeName;
    auto store = openConfiguredStore(config_, serverId_, storeName, error);
    if (!store) {
        // Only the game listener can be open at this point, so a full shutdown is not needed.
        gameListener_.close();
        return false;
    }
    // The games that were running when the server last stopped, read before
    // the store thread owns the store and set up before any login.
    int32_t lastDesk = 0;
    auto restored = config_.journal ? Referee::readJournal(*store, lastDesk)
                                    : Referee::clearJournal(*store, lastDesk);
    store_ = std::make_unique<StoreThread>(std::move(store), loop_);
    if (!startServices(bind, error)) {
        // Closes whichever listeners were opened before the failure. stopping_ is never reset, so
        // this object cannot serve after a failed start.
        shutdown();
        return false;
    }
    // Needs the front door that startServices has just made.
    frontDoor_->restore(std::move(restored), lastDesk);
    if (cluster_) cluster_->start();
    logLine("fivara-server ready (data %s)", storeName.c_str());
    // Idle time counts from here, so a slow start does not use up part of it.
    idleSince_ = std::chrono::steady_clock::now();
    scheduleSweep();
    return true;
}

// A file named in the configuration must load or the start fails; the default file in the data
// directory may be missing.
bool Server::loadForbiddenWords(std::string& error) {
    std::string path = config_.forbiddenWordsFile;
    if (path.empty()) {
        path = config_.dataDir + "/forbidden-words.txt";
        if (!std::filesystem::exists(path)) return true;  // the built-in words only
    }
    if (!forbiddenWords_.load(path, error)) return false;
    logLine("%zu forbidden words (%s and built in)", forbiddenWords_.size(), path.c_str());
    return true;
}

bool Server::startServices(const asio::ip::address& bind, std::string& error) {
    std::array<uint8_t, 4> advertised{};
    std::string advertisedText = reachableAddress(config_.advertiseAddress, bind);
    if (!ipv4Bytes(advertisedText, advertised, error)) return false;
    // The port may still be 0 here; setPort below fills it in before anything is served.
    gateway_ = std::make_unique<GatewayService>(advertised, config_.advertisePort);
    frontDoor_ = std::make_unique<FrontDoor>(loop_, *store_, forbiddenWords_,
                                             config_.serviceContact, tableSettings());
    // A lone server holds every friend table there is: the code's server is
    // this one, or none.
    gateway_->setTableServer([this](const std::string& code,
                                    GatewayService::TableAnswer answer) {
        if (frontDoor_->friendTables().holdsCode(code)) {
            answer(gateway_->self());
        } else {
            answer(std::nullopt);
        }
    });
    ranking_ = std::make_unique<RankingService>(*store_);
    std::string lookupAddress =
        config_.lookupAddress.empty() ? advertisedText : config_.lookupAddress;
    std::string lookupPath = "/";
    lookupPath += protocol::lookupFileName(config_.lookupHost, config_.lookupLetters);
    lookupPath += ".dat";
    lookup_ = std::make_unique<LookupEndpoint>(
        loop_, lookupPath, protocol::disguiseLookupBody(lookupAddress, config_.lookupOffset),
        seconds(config_.serviceIdleTimeoutSeconds));

    // The game server is bound already (start), so the gateway knows the
    // port it hands out.
    if (config_.advertisePort == 0) {
        uint16_t port = config_.game.enabled ? gameListener_.port() : config_.game.port;
        // With the game server switched off nothing is bound, so the configured port is handed
        // out.
        gateway_->setPort(port);
    }
    if (config_.gateway.enabled && !gatewayListener_.open(bind, config_.gateway.port, error))
        return false;
    if (config_.ranking.enabled && !rankingListener_.open(bind, config_.ranking.port, error))
        return false;
    if (config_.http.enabled && !httpListener_.open(bind, config_.http.port, error)) return false;
    // Without a Redis address there is no cluster, and the lone-server answer set above stays in
    // place.
    return config_.redis.empty() || startCluster(advertisedText, error);
}

// Joins this server to the others through Redis. It runs last in startServices because it needs
// the gateway's final port and replaces the table lookup set there.
bool Server::startCluster(const std::string& advertised, std::string& error) {
    ClusterSettings cs;
    if (!parseRedisAddress(config_.redis, cs.redisHost, cs.redisPort)) {
        error = "redis must be host:port, not '" + config_.redis + "'";
        return false;
    }
    cs.prefix = config_.redisPrefix;
    cs.address = advertised;
    cs.port = gateway_->self().port;
    cs.serverId = serverId_;  // the store's scope too
    if (cs.serverId.find_first_of(" \t\r\n") != std::string::npos) {
        error = "server-id must hold no spaces";
        return false;
    }
    cs.game = config_.game.enabled;
    cluster_ = std::make_unique<Cluster>(loop_, cs);
    if (cs.game) frontDoor_->joinCluster(*cluster_);
    // The gateway hands out the least-loaded live server, and names the
    // server of a friend table from the codes all servers share.
    gateway_->setServerChoice([this]() -> std::optional<GatewayService::ServerAddress> {
        // The order is the least-loaded peer, then this process, then nothing. A gateway without a
        // game server of its own has no address to give when no peer is known.
        if (auto peer = cluster_->leastLoaded()) return GatewayService::ServerAddress{peer->address, peer->port};
        // Alone (Redis away, or no server registered yet): this process's own, if any.
        if (config_.game.enabled) return gateway_->self();
        return std::nullopt;
    });
    gateway_->setTableServer([this](const std::string& code, GatewayService::TableAnswer answer) {
        // Codes of this server's own tables are answered at once, without asking the cluster.
        if (config_.game.enabled && frontDoor_->friendTables().holdsCode(code)) {
            answer(gateway_->self());
            return;
        }
        // The answer may come after this function has returned, so the callback keeps its own copy
        // of `answer`.
        cluster_->serverOfTable(code, [answer](std::optional<Cluster::Peer> peer) {
            if (!peer) {
                answer(std::nullopt);
                return;
            }
            answer(GatewayService::ServerAddress{peer->address, peer->port});
        });
    });
    return true;
}

TableSettings Server::tableSettings() const {
    auto ms = [](double seconds) {
        // Adding 0.5 before the cast rounds to the nearest millisecond: 2.0006 s becomes 2001.1
        // and then 2001, where a plain cast would give 2000. This holds for values from zero up.
        return std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000 + 0.5));
    };
    TableSettings t;
    t.turn = ms(config_.turnSeconds);
    t.answer = ms(config_.answerSeconds);
    t.grace = ms(config_.graceSeconds);
    t.houseWait = ms(config_.houseWaitSeconds);
    t.housePlayers = config_.housePlayers;
    t.journal = config_.journal;
    return t;
}

// Decides whether a new socket may stay. A null result means that the socket is already closed and
// the caller must drop it; otherwise the token has to live as long as the connection.
std::shared_ptr<void> Server::roomFor(asio::ip::tcp::socket& socket, const char* service) {
    // Even an exchange that ends before the next sweep counts as activity.
    const auto now = std::chrono::steady_clock::now();
    idleSince_ = now;
    asio::error_code ec;
    // Fails when the peer has already gone. Without an address the socket cannot be counted, so it
    // is refused below.
    const asio::ip::address from = socket.remote_endpoint(ec).address();
    asio::error_code ignored;
    // This limit counts the connections of all services together; the next one counts those from
    // one address.
    if (stopping_ || ec || openConnections() >= config_.maxConnections) {
        logLine("%s refused a connection: %zu open", service, openConnections());
        socket.close(ignored);
        return nullptr;
    }
    if (perAddress_.count(from) >= config_.maxConnectionsPerAddress) {
        // At most one line a second: a flood from one address would fill the log.
        ++refusedSinceLogged_;
        // The first refusal is logged at once and later ones are added up. If 200 more follow
        // within the second, the next refusal after it logs 201. A rest stays unlogged until
        // another refusal comes.
        if (now - lastRefusalLogged_ >= std::chrono::seconds(1)) {
            logLine("%s refused %zu connection(s) from %s: %zu open from there", service,
                    refusedSinceLogged_, from.to_string().c_str(), perAddress_.count(from));
            lastRefusalLogged_ = now;
            refusedSinceLogged_ = 0;
        }
        socket.close(ignored);
        return nullptr;
    }
    return perAddress_.hold(from);
}

void Server::acceptFramed(asio::ip::tcp::socket socket, const char* service,
                          const ConnectionLimits& limits, ConnectionHandler& handler) {
    auto token = roomFor(socket, service);
    if (!token) return;
    auto c = std::make_shared<Connection>(std::move(socket), sessions_.nextId(), service, limits,
                                          handler, sessions_);
    // The connection holds its token and is in sessions_ before it starts, so it is counted and
    // can be closed by closeAll from its first byte.
    c->holdWhileOpen(std::move(token));
    sessions_.add(c);
    c->start();
}

size_t Server::openConnections() const {
    // lookup_ is null until startServices has made it.
    return sessions_.size() + (lookup_ ? lookup_->size() : 0);
}

// Arms one wait of a second, and the handler arms the next, so leaving the handler early ends the
// sweeps.
void Server::scheduleSweep() {
    sweepTimer_.expires_after(seconds(1));
    sweepTimer_.async_wait([this](const asio::error_code& ec) {
        // cancel() reports an error only to a wait that is still pending. A handler already queued
        // arrives without one, so stopping_ is checked too.
        if (ec || stopping_) return;
        auto now = std::chrono::steady_clock::now();
        sessions_.sweep(now);
        if (openConnections() > 0) idleSince_ = now;
        // 0 switches the idle exit off. Fractions work: 0.5 means 30 seconds without an open or
        // new connection.
        if (config_.idleExitMinutes > 0 &&
            now - idleSince_ >=
                std::chrono::duration<double, std::ratio<60>>(config_.idleExitMinutes)) {
            logLine("no connection for %g minutes: stopping", config_.idleExitMinutes);
            shutdown();
            return;
        }
        scheduleSweep();
    });
}

void Server::handleSignals() {
    signals_.emplace(loop_, SIGINT, SIGTERM);
    // A single wait: the first signal shuts down. When shutdown() comes from elsewhere it cancels
    // the wait, which arrives here as an error and is ignored.
    signals_->async_wait([this](const asio::error_code& ec, int signal) {
        if (ec) return;
        logLine("signal %d: stopping", signal);
        shutdown();
    });
}

void Server::run() {
    loop_.run();
    // The loop returns once it has no work left. Stopping the store only then lets handlers that
    // finish during the shutdown still use it.
    if (store_) store_->stop();
    logLine("fivara-server stopped");
}

void Server::stop() {
    // Posted, so that shutdown() runs on the loop together with the handlers whose state it
    // changes, whichever thread calls stop().
    asio::post(loop_, [this] { shutdown(); });
}

// Runs once, and later calls return at once. The listeners close first so that nothing new comes
// in, and the front door shuts down while its sessions are still open. The null checks are for a
// start that failed halfway.
void Server::shutdown() {
    if (stopping_) return;
    stopping_ = true;
    gatewayListener_.close();
    gameListener_.close();
    rankingListener_.close();
    httpListener_.close();
    sweepTimer_.cancel();
    if (signals_) signals_->cancel();
    if (frontDoor_) frontDoor_->shutdown();
    sessions_.closeAll();
    if (lookup_) lookup_->closeAll();
    if (cluster_) cluster_->stop();
}

}  // namespace server
