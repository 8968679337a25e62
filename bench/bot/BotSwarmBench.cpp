// Moves the referee handles per second on one core, and the time from a
// move's scheduled send to its echo (0x4023), with many games at once driven
// by fivara-bot swarms on loopback.
//
// The server runs pinned to one core (the first this process may use); the
// swarms run on threads of their own on the other cores, so the bots are not
// what limits the rate. Level-0 bots play the board full (225 moves a game),
// so the run is nearly all moves and little pairing. Arguments: concurrent
// games, and the pace: 0 plays each game as fast as it goes (closed loop,
// the rate the server can take); otherwise each game keeps to a timetable of
// one move every that many ms (open loop at games * 1000 / ms moves a
// second, the desks spread evenly over the period), and a move's latency is
// counted from when it was due, so a late answer shows in every move behind
// it. sends_late_p99_ms says how far the bots themselves fell behind their
// timetable: it must stay well under the echo's figure for the latency to be
// the server's.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <future>
#include <memory>
#include <thread>

#include "BotOptions.h"
#include "ServerProcess.h"
#include "Swarm.h"

namespace {

// Each swarm is one event loop; more of them keep the bots' share of a burst
// of answers small, so that they read them promptly.
constexpr int kSwarmThreads = 8;

struct PinnedServer {
    std::unique_ptr<looptest::ServerProcess> process;
    uint16_t port = 0;
};

// Starts the server on one core: the child inherits the mask at its fork,
// then this process takes the others back.
PinnedServer startPinnedServer() {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    int serverCore = 0;
    while (serverCore < CPU_SETSIZE && !CPU_ISSET(serverCore, &all)) ++serverCore;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(serverCore, &one);
    sched_setaffinity(0, sizeof one, &one);
    PinnedServer s;
    s.process = std::make_unique<looptest::ServerProcess>(std::vector<std::string>{
        "--rate-limit", "0", "--max-connections", "100000", "--max-connections-per-address",
        "100000", "--no-house-players"});
    cpu_set_t rest = all;
    CPU_CLR(serverCore, &rest);
    sched_setaffinity(0, sizeof rest, CPU_COUNT(&rest) > 0 ? &rest : &all);
    s.port = s.process->port("game");
    return s;
}

void BM_RefereeUnderSwarm(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const int periodMs = static_cast<int>(state.range(1));
    PinnedServer server = startPinnedServer();
    if (server.port == 0) {
        state.SkipWithError("fivara-server did not start");
        return;
    }
    double moves = 0;
    double seconds = 0;
    std::vector<uint32_t> echo;
    std::vector<uint32_t> late;
    int failed = 0;
    for (auto _ : state) {
        std::vector<std::future<std::vector<bot::BotResult>>> swarms;
        for (int t = 0; t < kSwarmThreads; ++t) {
            bot::BotOptions o;
            std::string error;
            std::vector<std::string> args = {"--server",
                                             "127.0.0.1:" + std::to_string(server.port)};
            args.insert(args.end(), {"--quiet", "--level", "0", "--max-rate", "0"});
            args.insert(args.end(), {"--time-limit", "600"});
            if (periodMs > 0) args.insert(args.end(), {"--move-every", std::to_string(periodMs)});
            bot::parseBotOptions(args, o, error);
            // Whole pairs per swarm, so that the total is exactly 2 * games.
            o.swarm = 2 * (games / kSwarmThreads + (t < games % kSwarmThreads ? 1 : 0));
            if (o.swarm == 0) continue;
            swarms.push_back(std::async(std::launch::async, [o] { return bot::runSwarm(o); }));
        }
        auto first = std::chrono::steady_clock::time_point::max();
        auto last = std::chrono::steady_clock::time_point::min();
        for (auto& s : swarms) {
            for (const auto& r : s.get()) {
                failed += !r.ok;
                if (r.games.empty()) continue;
                first = std::min(first, r.playStarted);
                last = std::max(last, r.playEnded);
                moves += r.movesSent;
                echo.insert(echo.end(), r.echoMicros.begin(), r.echoMicros.end());
                late.insert(late.end(), r.sendLateMicros.begin(), r.sendLateMicros.end());
            }
        }
        if (last > first) seconds += std::chrono::duration<double>(last - first).count();
    }
    if (failed > 0) state.SkipWithError("a bot failed");
    state.counters["games"] = games;
    state.counters["moves"] = moves;
    state.counters["moves_per_s"] = seconds > 0 ? moves / seconds : 0;
    state.counters["echo_p50_ms"] = bot::quantileMicros(echo, 0.5) / 1000.0;
    state.counters["echo_p99_ms"] = bot::quantileMicros(echo, 0.99) / 1000.0;
    state.counters["echo_p999_ms"] = bot::quantileMicros(echo, 0.999) / 1000.0;
    state.counters["sends_late_p99_ms"] = bot::quantileMicros(late, 0.99) / 1000.0;
}

// The fastest rate, then paced runs at half the goal of 20 000 (1000 games
// at one move each 100 ms is 10 000 moves a second) and at the goal itself.
BENCHMARK(BM_RefereeUnderSwarm)
    ->Args({1000, 0})
    ->Args({1000, 100})
    ->Args({1000, 50})
    ->Args({100, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
