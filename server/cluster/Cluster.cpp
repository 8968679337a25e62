/*
 * Joins several servers through Redis, so that each knows which others are live, which users are
 * online there and who holds a table code. A one-second tick renews this server's expiring key and
 * rescans the others into live_, while the presence hash and channel feed remote_. Messages for
 * one user travel on that user's own channel, to which the server holding the user subscribes.
 * When the link drops, both maps are emptied and the server carries on alone; when it returns,
 * presence is loaded first and the local users and codes are written again.
 */
#include "cluster/Cluster.h"

#include <hiredis/hiredis.h>

#include <charconv>
#include <set>

#include "core/Log.h"
#include "core/UnixTime.h"

namespace server {
namespace {

using std::chrono::seconds;

constexpr auto kTick = seconds(1);
// Renewed at every tick while the link is up, so with one-second ticks the key outlives a late or
// missed renewal but soon runs out once a server stalls or dies.
constexpr const char* kServerKeySeconds = "3";

// What a user's channel carries: a tag, then its matter.
constexpr char kPayload = 'P';     // a ready payload for the user's connection
constexpr char kTakeover = 'T';    // the user logged in on the server named
constexpr char kFriendship = 'F';  // a friendship with the user named began or ended
constexpr char kRefusal = 'R';     // the invitee named refused the user's invitation

// A server taken out: its registration, its users (each published as gone
// with it) and its tables' codes. Any server may run it, any number of times.
constexpr const char* kPurgeFunction = R"lua(
local function purge(p, id)
  redis.call('SREM', p .. 'servers', id)
  local all = redis.call('HGETALL', p .. 'presence')
  for i = 1, #all, 2 do
    if string.match(all[i + 1], '^%S+') == id then
      redis.call('HDEL', p .. 'presence', all[i])
      redis.call('PUBLISH', p .. 'presence', all[i] .. ' ' .. id .. ' 0 lost')
    end
  end
  for _, code in ipairs(redis.call('SMEMBERS', p .. 'tables:' .. id)) do
    if redis.call('GET', p .. 'table:' .. code) == id then
      redis.call('DEL', p .. 'table:' .. code)
    end
  end
  redis.call('DEL', p .. 'tables:' .. id)
end
)lua";

// The live servers as id, address, port, load, ...; a server whose key is
// gone is purged on the way.
constexpr const char* kScanBody = R"lua(
local p = ARGV[1]
local out = {}
for _, id in ipairs(redis.call('SMEMBERS', p .. 'servers')) do
  local h = redis.call('HMGET', p .. 'server:' .. id, 'address', 'port', 'load')
  if h[1] then
    table.insert(out, id)
    table.insert(out, h[1])
    table.insert(out, h[2] or '0')
    table.insert(out, h[3] or '0')
  else
    purge(p, id)
  end
end
return out
)lua";

// Appended to kPurgeFunction, with the prefix and server id as arguments. Redis runs a script
// without other commands in between, so nobody sees a half-purged server.
constexpr const char* kPurgeBody = "purge(ARGV[1], ARGV[2]) return 1";

// A user leaves this server: the presence entry goes only while it is this
// server's (a takeover elsewhere wrote its own), and the change is published.
constexpr const char* kLeave = R"lua(
local v = redis.call('HGET', KEYS[1], ARGV[1])
if v and string.match(v, '^%S+') == ARGV[2] then redis.call('HDEL', KEYS[1], ARGV[1]) end
redis.call('PUBLISH', KEYS[2], ARGV[1] .. ' ' .. ARGV[2] .. ' 0')
return 1
)lua";

// The code's key goes only while it names this server, so a late release can't remove another
// server's claim. The entry in this server's own set goes either way.
constexpr const char* kReleaseCode = R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end
redis.call('SREM', KEYS[2], ARGV[2])
return 1
)lua";

// A null, nil, integer or error reply becomes an empty string, so callers can treat a missing key
// and a failed command alike. The length is taken from the reply, which keeps zero bytes.
std::string text(const redisReply* r) {
    return r && (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
               ? std::string(r->str, r->len)
               : std::string();
}

// The whole string has to be the number: "12" passes, while "", "12x" and a value too large for T
// fail. `out` counts only on true, since "12x" still stores 12 before failing.
template <class T>
bool number(std::string_view s, T& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

bool ipv4(const std::string& s, std::array<uint8_t, 4>& out) {
    asio::error_code ec;
    auto a = asio::ip::make_address_v4(s, ec);
    if (ec) return false;
    out = a.to_bytes();
    return true;
}

// Splits at single spaces.
std::vector<std::string_view> words(std::string_view s) {
    // The views point into the caller's string, which must outlive them. Two spaces in a row give
    // an empty word between them; a single trailing space adds none.
    std::vector<std::string_view> out;
    while (!s.empty()) {
        const size_t space = s.find(' ');
        out.push_back(s.substr(0, space));
        if (space == std::string_view::npos) break;
        s.remove_prefix(space + 1);
    }
    return out;
}

}  // namespace

// Splits at the last colon, so "localhost:6379" gives host "localhost" and port 6379. An empty
// host, a missing port, 0 or 65536 fails, and `host` may already have been overwritten by then.
bool parseRedisAddress(const std::string& text, std::string& host, uint16_t& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    int p = 0;
    if (!number(std::string_view(text).substr(colon + 1), p) || p <= 0 || p > 65535) return false;
    port = static_cast<uint16_t>(p);
    return true;
}

// link_ reads the host and port from settings_, not from the parameter, which has been moved from.
// Members are initialised in declaration order, so settings_ must stay declared ahead of link_.
Cluster::Cluster(asio::io_context& loop, ClusterSettings settings)
    : loop_(loop),
      settings_(std::move(settings)),
      link_(loop, settings_.redisHost, settings_.redisPort),
      ticker_(loop),
      stopping_(loop) {
    link_.onUp([this] { becameUp(); });
    link_.onDown([this] { becameDown(); });
    link_.onMessage(
        [this](std::string_view channel, std::string_view message) { onMessage(channel, message); });
}

Cluster::~Cluster() = default;

void Cluster::start() {
    running_ = true;
    started_ = unixNow();
    // With `game` off, presence is not followed and this server doesn't register; its ticks just
    // scan for live servers.
    if (settings_.game) link_.subscribe(key("presence"));
    logLine("cluster: server '%s' on redis %s (prefix '%s')", settings_.serverId.c_str(),
            link_.where().c_str(), settings_.prefix.c_str());
    link_.start();
    scheduleTick();
}

void Cluster::stop() {
    if (!running_) return;
    // cancel() can't recall a tick whose handler is already queued, so that handler checks this
    // flag too. Otherwise it could register the server again after its key was deleted.
    running_ = false;
    ticker_.cancel();
    if (!settings_.game || !link_.up()) {
        link_.stop();
        return;
    }
    // The others learn at once, rather than when the key runs out.
    link_.command({"DEL", key("server:" + settings_.serverId)});
    link_.command({"EVAL", std::string(kPurgeFunction) + kPurgeBody, "0", settings_.prefix,
                   settings_.serverId},
                  [this](const redisReply*) {
                      stopping_.cancel();
                      link_.stop();
                  });
    // The link closes on the purge's reply or after one second, whichever comes first. A reply
    // cancels this wait, whose handler then sees an error and does nothing. The loop has to keep
    // running until then.
    stopping_.expires_after(seconds(1));
    stopping_.async_wait([this](const asio::error_code& ec) {
        if (!ec) link_.stop();
    });
}

// ---- Coming and going -------------------------------------------------------------

void Cluster::becameUp() {
    const bool again = everUp_;
    everUp_ = true;
    // Republishing waits for the presence reply, while tick() sends the registration and the scan
    // straight away.
    auto rejoin = [this, again] {
        loadPresence([this, again] {
            if (!settings_.game) return;
            republish(again);
            // Those told as gone that other servers held on to, back.
            std::vector<uint32_t> back;
            // Collected before any hook runs, so a hook that calls back into this class can't
            // upset the loop. For example, user 7 was reported gone when the link dropped; if the
            // loaded hash still places 7 on another server, 7 is reported back.
            for (uint32_t userId : forgotten_)
                if (remote_.count(userId)) back.push_back(userId);
            forgotten_.clear();
            if (hooks_.backElsewhere)
                for (uint32_t userId : back) hooks_.backElsewhere(userId);
        });
        tick();
    };
    // Only a game server's first connection clears its own id. On a reconnect its users and tables
    // are still running, and a purge would publish those users as lost.
    if (!settings_.game || again) {
        rejoin();
        return;
    }
    // A server starting under an id it had before leaves nothing of that run.
    link_.command({"EVAL", std::string(kPurgeFunction) + kPurgeBody, "0", settings_.prefix,
                   settings_.serverId},
                  [rejoin](const redisReply*) { rejoin(); });
}

// Restores this server's channel subscriptions, presence entries and code claims from the lists
// its hooks supply. `again` makes the other servers report each user as back, not just record the
// state.
void Cluster::republish(bool again) {
    if (hooks_.localUsers)
        for (auto [userId, state] : hooks_.localUsers()) {
            link_.subscribe(userChannel(userId));
            publishPresence(userId, state, again);
        }
    if (hooks_.localCodes)
        for (const std::string& code : hooks_.localCodes())
            claimCode(code, [code](bool mine) {
                if (!mine) logLine("cluster: table code %s is taken elsewhere", code.c_str());
            });
}

void Cluster::becameDown() {
    // Alone now: nobody elsewhere is known to be online, no server to hand out.
    registered_ = false;
    live_.clear();
    handedOut_.clear();
    // Copied out first, because forgetRemote() erases from remote_ and would invalidate the
    // iterator of a loop over it.
    std::vector<std::pair<uint32_t, std::string>> gone;
    for (const auto& [userId, r] : remote_) gone.emplace_back(userId, r.server);
    for (const auto& [userId, server] : gone) {
        forgetRemote(userId, server, true);
        forgotten_.insert(userId);
    }
}

// Adds to remote_ without clearing it; becameDown() has emptied it before a reconnect. `then` also
// runs after a failed reply, so joining goes on without the loaded entries.
void Cluster::loadPresence(std::function<void()> then) {
    if (!settings_.game) {
        then();
        return;
    }
    link_.command({"HGETALL", key("presence")}, [this, then](const redisReply* r) {
        if (r && r->type == REDIS_REPLY_ARRAY) {
            // HGETALL alternates field and value, here a user id and "<server> <state>", such as
            // "7" and "b 1". Malformed pairs and this server's own are skipped.
            for (size_t i = 0; i + 1 < r->elements; i += 2) {
                uint32_t userId = 0;
                // Kept in a named string because words() returns views into it; a temporary would
                // leave them dangling.
                const std::string entry = text(r->element[i + 1]);
                const auto value = words(entry);
                int32_t state = 0;
                if (!number(text(r->element[i]), userId) || value.size() != 2 ||
                    !number(value[1], state) || value[0] == settings_.serverId)
                    continue;
                remote_[userId] = Remote{std::string(value[0]), state};
            }
        }
        then();
    });
}

void Cluster::scheduleTick() {
    // The timer fires once, so each tick arms the next. It keeps going while the link is down,
    // when tick() does nothing.
    ticker_.expires_after(kTick);
    ticker_.async_wait([this](const asio::error_code& ec) {
        if (ec || !running_) return;
        tick();
        scheduleTick();
    });
}

void Cluster::tick() {
    if (!link_.up()) return;
    // Registered ahead of the scan, so that live_ can include this server and leastLoaded() may
    // pick it.
    if (settings_.game) registerSelf();
    scan();
}

void Cluster::registerSelf() {
    const std::string me = key("server:" + settings_.serverId);
    link_.command({"HSET", me, "address", settings_.address, "port",
                   std::to_string(settings_.port), "load", std::to_string(load_ ? load_() : 0),
                   "started", std::to_string(started_)},
                  [this](const redisReply* r) {
                      // Every field new: the key had run out while Redis stayed (a
                      // stalled loop), so the others may have purged this server.
                      const bool fresh = r && r->type == REDIS_REPLY_INTEGER && r->integer == 4;
                      // A first registration also adds all four fields, but registered_ is still
                      // false then and becameUp() does the republishing. becameDown() resets the
                      // flag for the same reason.
                      if (fresh && registered_) {
                          logLine("cluster: this server's key had run out; joining again");
                          republish(true);
                      }
                      if (r) registered_ = true;
                  });
    // HSET gives a newly made key no expiry, so this must follow it; otherwise a dead server would
    // look live for good.
    link_.command({"EXPIRE", me, kServerKeySeconds});
    // Repeated at each tick because a purge by another server removes the id from this set, and
    // the scan looks at nothing but its members.
    link_.command({"SADD", key("servers"), settings_.serverId});
}

void Cluster::scan() {
    link_.command({"EVAL", std::string(kPurgeFunction) + kScanBody, "0", settings_.prefix},
                  [this](const redisReply* r) {
                      if (!r || r->type != REDIS_REPLY_ARRAY) return;
                      std::map<std::string, Peer> now;
                      for (size_t i = 0; i + 3 < r->elements; i += 4) {
                          Peer p;
                          p.id = text(r->element[i]);
                          // An entry that doesn't parse is left out of `now`, so a server that was
                          // live before then counts as gone.
                          if (!ipv4(text(r->element[i + 1]), p.address) ||
                              !number(text(r->element[i + 2]), p.port) ||
                              !number(text(r->element[i + 3]), p.load))
                              continue;
                          now[p.id] = p;
                      }
                      // Worked out against the old live_, so it has to come before the new map
                      // replaces it.
                      std::set<std::string> dead;
                      for (const auto& [id, p] : live_)
                          if (!now.count(id)) dead.insert(id);
                      for (const auto& [id, p] : now)
                          if (!live_.count(id)) logLine("cluster: server '%s' is live", id.c_str());
                      for (const std::string& id : dead)
                          logLine("cluster: server '%s' is gone", id.c_str());
                      live_ = std::move(now);
                      // The loads just read replace the estimates kept since the last scan.
                      handedOut_.clear();
                      if (dead.empty()) return;
                      std::vector<std::pair<uint32_t, std::string>> gone;
                      for (const auto& [userId, remote] : remote_)
                          if (dead.count(remote.server)) gone.emplace_back(userId, remote.server);
                      // The purge also publishes these users as lost. Whichever news comes second
                      // finds no matching entry in forgetRemote(), so the hook isn't called twice.
                      for (const auto& [userId, server] : gone) forgetRemote(userId, server, true);
                  });
}

// ---- Registry ---------------------------------------------------------------------

std::optional<Cluster::Peer> Cluster::leastLoaded() {
    const Peer* best = nullptr;
    int64_t bestLoad = 0;
    for (const auto& [id, p] : live_) {
        // Servers handed out since the last scan count as extra load. With a at 3 and b at 4, the
        // first call picks a; the second sees 4 against 4 and keeps a, as ties go to the earlier
        // id; the third sees 5 against 4 and picks b.
        const int64_t load = p.load + handedOut_[id];
        if (!best || load < bestLoad) {
            best = &p;
            bestLoad = load;
        }
    }
    if (!best) return std::nullopt;
    ++handedOut_[best->id];
    return *best;
}

void Cluster::serverOfTable(const std::string& code,
                            std::function<void(std::optional<Peer>)> done) {
    // The answer comes later, through `done`. A missing code, a failed reply or a holder that
    // isn't in live_ gives nullopt.
    link_.command({"GET", key("table:" + code)}, [this, done](const redisReply* r) {
        auto it = live_.find(text(r));
        done(it == live_.end() ? std::nullopt : std::optional<Peer>(it->second));
    });
}

// ---- Presence ---------------------------------------------------------------------

std::optional<int32_t> Cluster::stateElsewhere(uint32_t userId) const {
    auto it = remote_.find(userId);
    if (it == remote_.end()) return std::nullopt;
    return it->second.state;
}

// For user 7 in state 2 on server b, the hash gets "b 2" and the channel "7 b 2", with " again"
// added after a rejoin. Readers cut the id at the first space, so a server id must not contain
// one.
void Cluster::publishPresence(uint32_t userId, int32_t state, bool again) {
    const std::string user = std::to_string(userId);
    link_.command({"HSET", key("presence"), user, settings_.serverId + " " + std::to_string(state)});
    link_.command({"PUBLISH", key("presence"),
                   user + " " + settings_.serverId + " " + std::to_string(state) +
                       (again ? " again" : "")});
}

void Cluster::arrived(uint32_t userId, int32_t state) {
    remote_.erase(userId);
    link_.subscribe(userChannel(userId));
    // Tells the server that held the user until now to let go. This server has just subscribed to
    // the same channel, so it ignores a takeover naming itself.
    toUser(userId, std::string(1, kTakeover) + settings_.serverId);
    publishPresence(userId, state);
}

void Cluster::changed(uint32_t userId, int32_t state) {
    publishPresence(userId, state);
}

void Cluster::left(uint32_t userId) {
    link_.unsubscribe(userChannel(userId));
    // The same key is passed twice, once as the hash and once as the channel of that name. The
    // published state 0 means gone.
    link_.command({"EVAL", kLeave, "2", key("presence"), key("presence"), std::to_string(userId),
                   settings_.serverId});
}

void Cluster::onMessage(std::string_view channel, std::string_view message) {
    const std::string userPrefix = key("user:");
    if (channel == key("presence")) {
        onPresence(message);
        return;
    }
    uint32_t userId = 0;
    // The prefix test must come first: taking the rest of a channel name shorter than the prefix
    // would throw.
    if (channel.substr(0, userPrefix.size()) == userPrefix &&
        number(channel.substr(userPrefix.size()), userId))
        onUserMessage(userId, message);
}

void Cluster::onPresence(std::string_view message) {
    const auto w = words(message);
    uint32_t userId = 0;
    int32_t state = 0;
    if (w.size() < 3 || !number(w[0], userId) || !number(w[2], state)) return;
    const std::string server(w[1]);
    if (server == settings_.serverId) return;  // this server's own
    // A positive state means online there and replaces whichever server was recorded before;
    // anything else means gone. A fourth word "lost" marks a user who went with the server, not
    // one who left.
    if (state > 0) {
        remote_[userId] = Remote{server, state};
        // Back after Redis went: the friends here were told the user was gone.
        if (w.size() > 3 && w[3] == "again" && hooks_.backElsewhere) hooks_.backElsewhere(userId);
        return;
    }
    forgetRemote(userId, server, w.size() > 3 && w[3] == "lost");
}

void Cluster::forgetRemote(uint32_t userId, const std::string& server, bool lost) {
    auto it = remote_.find(userId);
    // A gone from a server that no longer holds the user (it moved on) is old news.
    if (it == remote_.end() || it->second.server != server) return;
    // Erased before the hook runs, so a hook that asks stateElsewhere() already gets nullopt.
    remote_.erase(it);
    if (hooks_.goneElsewhere) hooks_.goneElsewhere(userId, lost);
}

void Cluster::onUserMessage(uint32_t userId, std::string_view message) {
    if (message.empty()) return;
    const char tag = message.front();
    message.remove_prefix(1);
    uint32_t other = 0;
    switch (tag) {
        case kPayload:
            // The span points into the received message, so a hook that needs the bytes after it
            // returns must copy them.
            if (hooks_.deliver)
                hooks_.deliver(userId, std::span<const uint8_t>(
                                           reinterpret_cast<const uint8_t*>(message.data()),
                                           message.size()));
            return;
        case kTakeover:
            if (message == settings_.serverId) return;
            // State 1 just marks the user as online there; the presence message that arrived()
            // sends next brings the real state. The entry is set before the hook, which can then
            // already see the user elsewhere.
            remote_[userId] = Remote{std::string(message), 1};
            if (hooks_.takenOver) hooks_.takenOver(userId);
            return;
        case kFriendship:
            if (number(message, other) && hooks_.friendshipChanged)
                hooks_.friendshipChanged(userId, other);
            return;
        case kRefusal:
            if (number(message, other) && hooks_.invitationRefused)
                hooks_.invitationRefused(userId, other);
            return;
        default:
            return;
    }
}

// ---- Messages ---------------------------------------------------------------------

void Cluster::toUser(uint32_t userId, std::string message, std::function<void(bool)> done) {
    link_.command({"PUBLISH", userChannel(userId), std::move(message)},
                  [done = std::move(done)](const redisReply* r) {
                      // PUBLISH answers with the number of subscribers reached. True means some
                      // server was listening on the user's channel, not that the user received
                      // anything; no subscriber or a failed command gives false.
                      if (done) done(r && r->type == REDIS_REPLY_INTEGER && r->integer > 0);
                  });
}

void Cluster::deliver(uint32_t userId, std::span<const uint8_t> payload,
                      std::function<void(bool)> done) {
    std::string message(1, kPayload);
    message.append(reinterpret_cast<const char*>(payload.data()), payload.size());
    toUser(userId, std::move(message), std::move(done));
}

void Cluster::friendshipChanged(uint32_t userId, uint32_t otherId) {
    // For user 42 as the other side this sends "F42". Only `userId` is told, so the other user
    // needs a call of their own.
    toUser(userId, kFriendship + std::to_string(otherId));
}

void Cluster::invitationRefused(uint32_t inviterId, uint32_t inviteeId) {
    toUser(inviterId, kRefusal + std::to_string(inviteeId));
}

// ---- Friend-table codes -------------------------------------------------------------

void Cluster::claimCode(const std::string& code, std::function<void(bool)> done) {
    // Without Redis there is nobody to ask, so the claim succeeds; republish() makes it again once
    // the link is back.
    if (!link_.up()) {
        done(true);
        return;
    }
    link_.command({"SET", key("table:" + code), settings_.serverId, "NX"},
                  [this, code, done](const redisReply* r) {
                      if (!r) {
                          done(true);  // Redis went: alone, the local check is all there is
                          return;
                      }
                      // NX sets the key only if it doesn't exist, and Redis answers nil when it
                      // does.
                      if (r->type == REDIS_REPLY_NIL) {
                          done(false);
                          return;
                      }
                      // The purge finds a server's codes through this set. The code's key has no
                      // expiry, so without the entry it would outlast a server that died.
                      link_.command({"SADD", key("tables:" + settings_.serverId), code});
                      done(true);
                  });
}

void Cluster::releaseCode(const std::string& code) {
    link_.command({"EVAL", kReleaseCode, "2", key("table:" + code),
                   key("tables:" + settings_.serverId), settings_.serverId, code});
}

void Cluster::tableElsewhere(const std::string& code, std::function<void(bool)> done) {
    if (!link_.up()) {
        done(false);
        return;
    }
    link_.command({"GET", key("table:" + code)}, [this, done](const redisReply* r) {
        const std::string id = text(r);
        // A code still held by a server that is no longer in live_ doesn't count as elsewhere,
        // even before the purge has removed it.
        done(!id.empty() && id != settings_.serverId && live_.count(id) > 0);
    });
}

}  // namespace server
