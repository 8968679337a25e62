#pragma once
// This game server among several, through one Redis (docs/protocol.md,
// "Several servers"): the registry of live servers and their load, the
// presence of users held by the others (kept in memory from the presence
// channel, so asking costs nothing), the user channels that carry whatever
// is for a user held elsewhere, and the friend-table codes every server
// draws from. While Redis is away the server goes on alone: nothing is
// published, everyone elsewhere counts as offline, and all comes back when
// Redis does. Event-loop thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <asio.hpp>

#include "cluster/RedisLink.h"

namespace server {

struct ClusterSettings {
    std::string redisHost;
    uint16_t redisPort = 0;
    std::string prefix = "fivara:";
    std::string serverId;
    std::string address;  // the game server's address as the gateway hands it out
    uint16_t port = 0;
    bool game = true;     // false: a gateway only, which neither registers nor holds users
};

// "host:port" of the `redis` setting; false when it is not one.
bool parseRedisAddress(const std::string& text, std::string& host, uint16_t& port);

class Cluster {
  public:
    // What reaches this server for the users it holds, and what it is asked
    // of them; set by the front door.
    struct Hooks {
        std::function<void(uint32_t userId, std::span<const uint8_t> payload)> deliver;
        std::function<void(uint32_t userId)> takenOver;
        std::function<void(uint32_t userId, uint32_t otherId)> friendshipChanged;
        std::function<void(uint32_t inviterId, uint32_t inviteeId)> invitationRefused;
        // A user held elsewhere is gone; `lost` when with its server.
        std::function<void(uint32_t userId, bool lost)> goneElsewhere;
        // A user held elsewhere, told as gone when Redis went, is there
        // after all (Redis came back).
        std::function<void(uint32_t userId)> backElsewhere;
        // After Redis came back: the users held here with their state, and
        // the friend-table codes, published again.
        std::function<std::vector<std::pair<uint32_t, int32_t>>()> localUsers;
        std::function<std::vector<std::string>()> localCodes;
    };

    struct Peer {
        std::string id;
        std::array<uint8_t, 4> address{};
        uint16_t port = 0;
        int64_t load = 0;
    };

    Cluster(asio::io_context& loop, ClusterSettings settings);
    ~Cluster();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // The load this server registers (its logged-in players).
    void setLoad(std::function<size_t()> load) { load_ = std::move(load); }
    void start();
    // Takes this server out (its key, its users, its tables), then lets Redis go.
    void stop();
    bool up() const { return link_.up(); }
    const std::string& serverId() const { return settings_.serverId; }

    // ---- Registry (the gateway) ------------------------------------------------
    // The live server with the fewest players, counting those handed out
    // since the last look; none when no server is known to be live.
    std::optional<Peer> leastLoaded();
    // The live server holding the friend table of `code`, or none.
    void serverOfTable(const std::string& code, std::function<void(std::optional<Peer>)> done);

    // ---- Presence ---------------------------------------------------------------
    // The state of a user held by another live server (1 free, 2 in a
    // game), or none.
    std::optional<int32_t> stateElsewhere(uint32_t userId) const;
    // A user logged in here: the user's channel is listened to, a server
    // holding the user before is told to let go, and the state published.
    void arrived(uint32_t userId, int32_t state);
    void changed(uint32_t userId, int32_t state);
    void left(uint32_t userId);

    // ---- Messages to users held elsewhere --------------------------------------
    // `done(true)` when a server holds the user's channel.
    void deliver(uint32_t userId, std::span<const uint8_t> payload,
                 std::function<void(bool)> done = {});
    void friendshipChanged(uint32_t userId, uint32_t otherId);
    void invitationRefused(uint32_t inviterId, uint32_t inviteeId);

    // ---- Friend-table codes ------------------------------------------------------
    // `done(false)` when another server's table has the code; true without Redis.
    void claimCode(const std::string& code, std::function<void(bool)> done);
    void releaseCode(const std::string& code);
    // Whether another live server holds a table of `code`.
    void tableElsewhere(const std::string& code, std::function<void(bool)> done);

  private:
    struct Remote {
        std::string server;
        int32_t state = 0;
    };

    std::string key(const std::string& name) const { return settings_.prefix + name; }
    std::string userChannel(uint32_t userId) const {
        return key("user:" + std::to_string(userId));
    }
    void becameUp();
    void becameDown();
    void tick();
    void scheduleTick();
    void registerSelf();
    void scan();
    void loadPresence(std::function<void()> then);
    // This server's users (their channels and presence) and its tables'
    // codes, into Redis again.
    void republish(bool again);
    // `again`: published once more after Redis came back.
    void publishPresence(uint32_t userId, int32_t state, bool again = false);
    void onMessage(std::string_view channel, std::string_view message);
    void onPresence(std::string_view message);
    void onUserMessage(uint32_t userId, std::string_view message);
    void forgetRemote(uint32_t userId, const std::string& server, bool lost);
    void toUser(uint32_t userId, std::string message, std::function<void(bool)> done = {});

    asio::io_context& loop_;
    ClusterSettings settings_;
    RedisLink link_;
    asio::steady_timer ticker_;
    asio::steady_timer stopping_;
    Hooks hooks_;
    std::function<size_t()> load_;
    int64_t started_ = 0;
    bool running_ = false;
    bool everUp_ = false;
    bool registered_ = false;  // this connection's first registration is done
    std::map<std::string, Peer> live_;
    std::unordered_map<std::string, int64_t> handedOut_;  // since the last scan
    std::unordered_map<uint32_t, Remote> remote_;       // users held elsewhere
    // Users held elsewhere that were told as gone when Redis went.
    std::unordered_set<uint32_t> forgotten_;
};

}  // namespace server
