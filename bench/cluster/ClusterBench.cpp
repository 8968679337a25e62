// Several game servers through one Redis, against one server.
//
// BM_Chat: pairs of fivara-bot friends chatting on a timetable (each bot a
// message every 500 ms, the most a connection may send, and a receipt for
// each of its friend's), on a lone server without Redis, on one server of
// two with Redis on (both friends on it), and across two servers (the
// second bot of each pair on the other one, so every message and receipt
// goes through Redis). Counters: chats_per_s (receipts back over the
// window), receipt_p50_ms / receipt_p99_ms (from a message's due time to
// its receipt), servers_cpu (the game servers' CPU, in cores, summed) and
// redis_cpu.
//
// BM_PresenceFanOut: one user with 60 friends online, on its own server or
// on the other; the time from the user's login (or log-out) being sent to
// the 60th friend's 0xBA65 about it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include "BotOptions.h"
#include "HallPeer.h"
#include "RedisProcess.h"
#include "ServerProcess.h"
#include "Swarm.h"
#include "TestPeer.h"
#include "protocol/Commands.h"
#include "protocol/Friends.h"
#include "LoadRun.h"
#include "protocol/Session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double cpuSeconds(pid_t pid) { return load::sampleProcess(pid).cpuSeconds; }

enum Mode { kLone = 0, kOneOfTwo = 1, kAcross = 2 };

// Two game servers on one SQLite file and one Redis (or a lone server).
struct Cluster {
    explicit Cluster(bool withRedis, int servers, int connections) {
        const std::string room = std::to_string(connections + 100);
        if (withRedis) redis.emplace();
        for (int i = 0; i < servers; ++i) {
            std::vector<std::string> flags = {"--data-dir", data.path(), "--max-connections",
                                              room, "--max-connections-per-address", room,
                                              "--rate-limit", "1000", "--rate-burst", "2000",
                                              "--no-house-players",
                                              "--server-id", "s" + std::to_string(i + 1)};
            if (withRedis) {
                auto more = redis->serverFlags();
                flags.insert(flags.end(), more.begin(), more.end());
            }
            game.push_back(std::make_unique<looptest::ServerProcess>(flags));
            ports.push_back(game.back()->port("game"));
        }
        // Each sees the others live within two scans.
        if (withRedis && servers > 1) std::this_thread::sleep_for(2500ms);
    }
    bool ok() const {
        for (uint16_t p : ports)
            if (p == 0) return false;
        return true;
    }
    double serversCpu() const {
        double sum = 0;
        for (const auto& g : game) sum += cpuSeconds(g->pid());
        return sum;
    }
    double redisCpu() const { return redis && redis->pid() > 0 ? cpuSeconds(redis->pid()) : 0; }

    std::optional<looptest::RedisProcess> redis;  // outlives the servers
    server::test::TempDir data;
    std::vector<std::unique_ptr<looptest::ServerProcess>> game;
    std::vector<uint16_t> ports;
};

void BM_Chat(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    const int pairs = static_cast<int>(state.range(1));
    constexpr int kThreads = 6;
    constexpr auto kRamp = 3000ms;
    constexpr auto kWarmUp = 8s;
    constexpr auto kWindow = 8s;
    Cluster cluster(mode != kLone, mode == kLone ? 1 : 2, 2 * pairs);
    if (!cluster.ok()) {
        state.SkipWithError("a server did not start");
        return;
    }
    const std::string first = "127.0.0.1:" + std::to_string(cluster.ports[0]);
    const auto runFor = kWarmUp + kWindow + 1s;
    for (auto _ : state) {
        const auto started = Clock::now();
        std::vector<std::future<std::vector<bot::BotResult>>> swarms;
        for (int t = 0; t < kThreads; ++t) {
            std::vector<std::string> a = {"--server", first, "--quiet", "--until",
                                          std::to_string(runFor.count()), "--warm-up",
                                          std::to_string(kWarmUp.count()), "--ramp",
                                          std::to_string(kRamp.count()), "--chat-every", "500"};
            if (mode == kAcross)
                a.insert(a.end(),
                         {"--partner-server", "127.0.0.1:" + std::to_string(cluster.ports[1])});
            bot::BotOptions o;
            std::string error;
            bot::parseBotOptions(a, o, error);
            o.swarm = 2 * (pairs / kThreads + (t < pairs % kThreads ? 1 : 0));
            swarms.push_back(std::async(std::launch::async, [o] { return bot::runSwarm(o); }));
        }
        std::this_thread::sleep_until(started + kWarmUp);
        const double cpu0 = cluster.serversCpu(), redis0 = cluster.redisCpu();
        const auto windowStart = Clock::now();
        std::this_thread::sleep_until(started + kWarmUp + kWindow);
        const double cpu1 = cluster.serversCpu(), redis1 = cluster.redisCpu();
        const double seconds = std::chrono::duration<double>(Clock::now() - windowStart).count();
        std::vector<uint32_t> receipts;
        int befriended = 0, refused = 0, failed = 0;
        for (auto& s : swarms)
            for (const auto& r : s.get()) {
                receipts.insert(receipts.end(), r.chatMicros.begin(), r.chatMicros.end());
                befriended += r.befriended ? 1 : 0;
                refused += r.chatsRefused;
                failed += r.ok ? 0 : 1;
            }
        // Receipts are kept from the warm-up's end to the run's end.
        const double counted = std::chrono::duration<double>(runFor - kWarmUp).count();
        state.counters["chats_per_s"] = static_cast<double>(receipts.size()) / counted;
        state.counters["receipt_p50_ms"] = bot::quantileMicros(receipts, 0.5) / 1000.0;
        state.counters["receipt_p99_ms"] = bot::quantileMicros(receipts, 0.99) / 1000.0;
        state.counters["servers_cpu"] = (cpu1 - cpu0) / seconds;
        state.counters["redis_cpu"] = (redis1 - redis0) / seconds;
        state.counters["pairs_befriended"] = befriended / 2;
        state.counters["refused"] = refused;
        state.counters["bots_failed"] = failed;
    }
}
BENCHMARK(BM_Chat)
    ->ArgNames({"mode", "pairs"})
    ->ArgsProduct({{kLone, kOneOfTwo, kAcross}, {2000, 4000, 8000}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Friend rows for `owner` and each of `others`, both ways, in the shared file.
bool befriendAll(const std::string& dataDir, uint32_t owner, const std::vector<uint32_t>& others) {
    sqlite3* db = nullptr;
    if (sqlite3_open((dataDir + "/fivara-server.db").c_str(), &db) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db, 5000);
    std::string sql = "BEGIN;";
    for (uint32_t f : others)
        sql += "INSERT INTO friends (owner, friend, since) VALUES (" + std::to_string(owner) + "," +
               std::to_string(f) + ",0),(" + std::to_string(f) + "," + std::to_string(owner) +
               ",0);";
    sql += "COMMIT;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Reads `peer` until a 0xBA65 about `userId` with `wanted` comes.
bool toldState(server::test::TestPeer& peer, uint32_t userId, int32_t wanted) {
    for (;;) {
        auto p = peer.readPayload(5000ms);
        if (!p) return false;
        if (server::test::commandOf(*p) != protocol::kCmdFriendState) continue;
        protocol::_st_friend_state s;
        if (!protocol::decodeBody(std::span<const uint8_t>(*p).subspan(protocol::kHeadBytes), s))
            return false;
        if (s.userId == userId && s.state == wanted) return true;
    }
}

void BM_PresenceFanOut(benchmark::State& state) {
    const bool across = state.range(0) != 0;
    constexpr int kFriends = 60;
    Cluster cluster(true, 2, kFriends + 10);
    if (!cluster.ok()) {
        state.SkipWithError("a server did not start");
        return;
    }
    const uint16_t heroPort = cluster.ports[0];
    const uint16_t friendsPort = cluster.ports[across ? 1 : 0];
    std::vector<std::unique_ptr<server::test::TestPeer>> friends;
    std::vector<uint32_t> friendIds;
    uint32_t hero = 0;
    {
        server::test::TestPeer first(heroPort);
        auto back = server::test::logIn(first, "fan-out-hero");
        if (back) hero = back->userId;
    }
    for (int i = 0; i < kFriends; ++i) {
        friends.push_back(std::make_unique<server::test::TestPeer>(friendsPort));
        auto back = server::test::logIn(*friends.back(), "fan-out-friend-" + std::to_string(i));
        if (!back) {
            state.SkipWithError("a friend could not log in");
            return;
        }
        friendIds.push_back(back->userId);
    }
    if (hero == 0 || !befriendAll(cluster.data.path(), hero, friendIds)) {
        state.SkipWithError("no friendships");
        return;
    }
    std::this_thread::sleep_for(1500ms);  // every server has every friend's presence
    for (auto _ : state) {
        server::test::TestPeer peer(heroPort);
        const auto in = Clock::now();
        if (!server::test::logIn(peer, "fan-out-hero")) {
            state.SkipWithError("the user could not log in");
            return;
        }
        for (auto& f : friends)
            if (!toldState(*f, hero, protocol::kFriendFree)) {
                state.SkipWithError("a friend was not told of the login");
                return;
            }
        const auto loginTold = Clock::now();
        server::test::send(peer, protocol::kCmdLogout, protocol::UserIdBody{hero});
        const auto out = Clock::now();
        for (auto& f : friends)
            if (!toldState(*f, hero, protocol::kFriendOffline)) {
                state.SkipWithError("a friend was not told of the log-out");
                return;
            }
        const auto logoutTold = Clock::now();
        state.SetIterationTime(
            std::chrono::duration<double>((loginTold - in) + (logoutTold - out)).count() / 2);
    }
}
BENCHMARK(BM_PresenceFanOut)
    ->ArgName("across")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
