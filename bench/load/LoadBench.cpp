// The server under a mixed load of 10 000 connections on loopback, beside
// the asio echo baseline, and its capacity: the move rate at which the move
// echo's 99th percentile passes 50 ms. Run by hand (not by ctest):
//   build-release/bench/load/bench_LoadBench [--benchmark_filter=Mixed|Capacity]
//       [--server-arg=--some-setting --server-arg=VALUE ...]
// --move-every=MS sets the mixed run's move period per game (1000).
// --pin=process pins the whole server to its core, not only its event loop.
// Each run is bounded by its shape's times. See bench/README.md ("Load").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "LoadRun.h"

namespace {

std::vector<std::string> gServerArgs;
int gMovePeriodMs = 1000;
bool gPinLoopOnly = true;
std::vector<std::string> gTables;

load::LoadShape baseShape() {
    load::LoadShape shape;
    shape.serverArgs = gServerArgs;
    shape.pinLoopOnly = gPinLoopOnly;
    return shape;
}

void report(benchmark::State& state, const load::LoadFigures& f) {
    state.counters["connections_ok"] = f.finished;
    state.counters["messages_in_per_s"] = f.messagesInPerSecond;
    state.counters["moves_per_s"] = f.movesPerSecond;
    state.counters["move_p50_ms"] = f.move.p50Ms;
    state.counters["move_p99_ms"] = f.move.p99Ms;
    state.counters["move_p999_ms"] = f.move.p999Ms;
    state.counters["chat_p99_ms"] = f.chat.p99Ms;
    state.counters["server_cpu"] = f.serverCpuShare;
    state.counters["loop_cpu"] = f.loopCpuShare;
    state.counters["server_rss_mib"] = f.serverRssBytes / 1048576.0;
}

// The mix: 2000 players at a move every 2 s each (1000 moves a
// second; --move-every), 4000 chatting, 2000 opening the hall, 2000 idle;
// then the echo server at the same connections and message rate.
void BM_MixedLoad(benchmark::State& state) {
    for (auto _ : state) {
        load::LoadShape shape = baseShape();
        shape.movePeriod = std::chrono::milliseconds(gMovePeriodMs);
        const load::LoadFigures server = load::runMixedLoad(shape);
        if (!server.error.empty()) {
            state.SkipWithError(server.error.c_str());
            return;
        }
        const load::LoadFigures echo = load::runEchoBaseline(shape, server.messagesInPerSecond);
        report(state, server);
        gTables.push_back(load::sideBySide(shape, server, echo));
        if (server.finished != server.connections)
            state.SkipWithError(server.firstBotError.c_str());
    }
}
BENCHMARK(BM_MixedLoad)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Raises the move rate (the other load as above) until the move echo's 99th
// percentile passes 50 ms, or the moves done fall below 95 % of those
// offered; the last rate under both is the capacity.
void BM_Capacity(benchmark::State& state) {
    for (auto _ : state) {
        std::string steps =
            "capacity search (the mix above, the move rate raised), " +
            std::string(gPinLoopOnly ? "the event loop pinned" : "the whole server pinned") +
            ", load average " + std::to_string(load::loadAverage()) +
            ":\n"
            "| offered moves/s | moves/s | move p50 ms | p99 ms | p99.9 ms | chat p99 ms | "
            "server CPU | loop CPU | sends late p99 ms | load average |\n";
        double capacity = 0;
        for (int periodMs : {200, 100, 83, 71, 62, 56, 50, 45, 40, 33, 25}) {
            load::LoadShape shape = baseShape();
            shape.movePeriod = std::chrono::milliseconds(periodMs);
            const load::LoadFigures f = load::runMixedLoad(shape);
            char line[256];
            std::snprintf(line, sizeof line,
                          "| %.0f | %.0f | %.2f | %.2f | %.2f | %.2f | %.0f %% | %.0f %% | %.2f | "
                          "%.1f |%s\n",
                          shape.offeredMovesPerSecond(), f.movesPerSecond, f.move.p50Ms,
                          f.move.p99Ms, f.move.p999Ms, f.chat.p99Ms, f.serverCpuShare * 100,
                          f.loopCpuShare * 100, f.sendsLateP99Ms, load::loadAverage(),
                          f.error.empty() ? "" : " (did not run)");
            steps += line;
            std::fputs(line, stderr);
            // A rate the server does not keep up with is past its capacity
            // even while the moves it does echo come back in time (games
            // paired late in the warm-up start their timetables late).
            if (!f.error.empty() || f.move.p99Ms > 50 ||
                f.movesPerSecond < 0.95 * shape.offeredMovesPerSecond())
                break;
            capacity = f.movesPerSecond;
        }
        state.counters["capacity_moves_per_s"] = capacity;
        steps += "capacity: " + std::to_string(static_cast<int>(capacity)) +
                 " moves/s with the move echo p99 under 50 ms and 95 % of the moves done\n";
        gTables.push_back(steps);
    }
}
BENCHMARK(BM_Capacity)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // --server-arg=X passes X to fivara-server (one word each), e.g. to
    // raise a cap of the server's for the run.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const char* prefix = "--server-arg=";
        const char* period = "--move-every=";
        const char* pin = "--pin=";
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0)
            gServerArgs.emplace_back(argv[i] + std::strlen(prefix));
        else if (std::strncmp(argv[i], pin, std::strlen(pin)) == 0)
            gPinLoopOnly = std::strcmp(argv[i] + std::strlen(pin), "process") != 0;
        else if (std::strncmp(argv[i], period, std::strlen(period)) == 0)
            gMovePeriodMs = std::max(1, std::atoi(argv[i] + std::strlen(period)));
        else
            rest.push_back(argv[i]);
    }
    int restCount = static_cast<int>(rest.size());
    load::raiseDescriptorLimit();
    benchmark::Initialize(&restCount, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& t : gTables) std::printf("\n%s", t.c_str());
    return 0;
}
