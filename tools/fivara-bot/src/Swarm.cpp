#include "Swarm.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>

#include "Bot.h"

namespace bot {

std::string deviceIdFor(const BotOptions& options, const std::string& runTag, int index) {
    const std::string base = options.deviceId.empty() ? "fivara-bot-" + runTag : options.deviceId;
    if (options.swarm == 1 && !options.deviceId.empty()) return base;
    return base + "-" + std::to_string(index);
}

std::vector<BotResult> runSwarm(const BotOptions& options) {
    char tag[17];
    std::snprintf(
        tag, sizeof tag, "%016llx",
        static_cast<unsigned long long>(std::random_device{}()) << 32 ^ std::random_device{}());
    std::vector<BotResult> results(static_cast<size_t>(options.swarm));
    asio::io_context io;
    ThinkWorker thinker(io);
    // Cancelled when the last bot stops, so that it does not hold the loop.
    asio::steady_timer limit(io);
    size_t stopped = 0;
    std::vector<std::unique_ptr<Bot>> bots;
    bots.reserve(results.size());
    for (int i = 0; i < options.swarm; ++i) {
        bots.push_back(std::make_unique<Bot>(io, options, deviceIdFor(options, tag, i), i, thinker,
                                             [&, i](const BotResult& r) {
                                                 results[static_cast<size_t>(i)] = r;
                                                 if (++stopped == results.size()) limit.cancel();
                                             }));
    }
    for (auto& b : bots) b->start();
    if (options.timeLimit.count() > 0 && stopped < results.size()) {
        limit.expires_after(options.timeLimit);
        limit.async_wait([&bots, &options](asio::error_code ec) {
            if (ec) return;
            const std::string why =
                "time limit of " + std::to_string(options.timeLimit.count()) + " s reached";
            for (auto& b : bots) b->abort(why);
        });
    }
    io.run();
    thinker.stop();
    return results;
}

double quantileMicros(std::vector<uint32_t> samples, double q) {
    if (samples.empty()) return 0;
    const size_t at = std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()));
    std::nth_element(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(at), samples.end());
    return samples[at];
}

int exitCode(const std::vector<BotResult>& results) {
    return std::all_of(results.begin(), results.end(), [](const BotResult& r) { return r.ok; }) ? 0
                                                                                                : 1;
}

std::string summarize(const std::vector<BotResult>& results) {
    if (results.size() == 1) return describe(results.front());
    int failed = 0;
    int games = 0;
    int won = 0;
    int lost = 0;
    int drawn = 0;
    int moves = 0;
    std::vector<uint32_t> echo;
    std::vector<uint32_t> late;
    const BotResult* firstFailure = nullptr;
    for (const auto& r : results) {
        if (!r.ok && !firstFailure) firstFailure = &r;
        failed += !r.ok;
        games += static_cast<int>(r.games.size());
        won += r.count(GameOutcome::Won);
        lost += r.count(GameOutcome::Lost);
        drawn += r.count(GameOutcome::Drawn);
        moves += r.movesSent;
        echo.insert(echo.end(), r.echoMicros.begin(), r.echoMicros.end());
        late.insert(late.end(), r.sendLateMicros.begin(), r.sendLateMicros.end());
    }
    std::ostringstream line;
    line.precision(3);
    line << "swarm of " << results.size() << ": " << results.size() - failed << " finished, "
         << failed << " failed; " << games << " games seen: won " << won << ", lost " << lost
         << ", drawn " << drawn << "; " << moves << " moves sent, echo median "
         << quantileMicros(echo, 0.5) / 1000.0 << " ms, p99 " << quantileMicros(echo, 0.99) / 1000.0
         << " ms; sends late p99 " << quantileMicros(late, 0.99) / 1000.0 << " ms";
    if (firstFailure)
        line << "; first error (bot " << firstFailure->index << "): " << firstFailure->error;
    return line.str();
}

}  // namespace bot
