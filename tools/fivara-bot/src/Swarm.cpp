/*
 * Builds the bots of one or more groups, runs them on a single event loop and condenses their
 * results into a line and an exit code. Each bot reports once it stops, into a result slot
 * reserved for it, and the last report cancels the run's timers so that the loop can drain. Chat
 * partners are linked before any bot starts. Starting is either immediate or spread by a timer
 * that re-arms itself. The summary pools the samples of all bots before taking quantiles, as
 * medians of single bots could not be combined.
 */
#include "Swarm.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

#include "Bot.h"

namespace bot {

std::string deviceIdFor(const BotOptions& options, const std::string& runTag, int index) {
    const std::string base = options.deviceId.empty() ? "fivara-bot-" + runTag : options.deviceId;
    // Only a lone bot with a given id uses it unchanged. With the id "x", a swarm of two gets
    // "x-0" and "x-1"; a random id has the index even for one bot.
    if (options.swarm == 1 && !options.deviceId.empty()) return base;
    return base + "-" + std::to_string(index);
}

std::vector<BotResult> runSwarm(const BotOptions& options) {
    return runSwarms({options});
}

std::vector<BotResult> runSwarms(const std::vector<BotOptions>& groups) {
    if (groups.empty()) return {};
    const BotOptions& run = groups.front();
    // Sixteen hex digits and the closing zero. The shift binds tighter than the xor, so the two
    // random values fill the upper and lower 32 bits.
    char tag[17];
    std::snprintf(
        tag, sizeof tag, "%016llx",
        static_cast<unsigned long long>(std::random_device{}()) << 32 ^ std::random_device{}());
    size_t total = 0;
    for (const auto& g : groups) total += static_cast<size_t>(g.swarm);
    // Sized in full beforehand, so bots may stop in whatever order and still land in group order.
    std::vector<BotResult> results(total);
    asio::io_context io;
    ThinkWorker thinker(io);
    // Cancelled when the last bot stops, so that they do not hold the loop.
    asio::steady_timer limit(io);
    asio::steady_timer end(io);
    asio::steady_timer starter(io);
    size_t stopped = 0;
    // Each group's options for the partner bots on another server; bots
    // hold their options by reference, so these outlive them.
    std::vector<BotOptions> partners(groups.begin(), groups.end());
    for (BotOptions& p : partners) p.server = p.partnerServer;
    // Declared after the loop, the thinker and the option copies, so the bots are destroyed before
    // the things they were built with.
    std::vector<std::unique_ptr<Bot>> bots;
    bots.reserve(total);
    const auto started = std::chrono::steady_clock::now();
    for (size_t g = 0; g < groups.size(); ++g) {
        const BotOptions& o = groups[g];
        const size_t first = bots.size();
        for (int i = 0; i < o.swarm; ++i) {
            // The position across all groups, captured by value because the loop moves on; `i`
            // counts within the group only.
            const size_t at = bots.size();
            // Device ids carry the group in a mixed run, so that no two bots share one.
            BotOptions named = o;
            // `named` serves the device id alone and dies with this pass, so the bot is given
            // `own` instead. In group 1 the id "x" becomes "x-1", and its bot 0 is "x-1-0" if the
            // group has several bots.
            if (groups.size() > 1 && !o.deviceId.empty()) named.deviceId += "-" + std::to_string(g);
            const std::string runTag =
                groups.size() > 1 ? std::string(tag) + "-" + std::to_string(g) : std::string(tag);
            // The second of a chat pair on the partners' server, when there is one.
            const BotOptions& own =
                o.role == BotRole::Chat && i % 2 == 1 && o.partnerServer.port != 0 ? partners[g] : o;
            bots.push_back(std::make_unique<Bot>(io, own, deviceIdFor(named, runTag, i), i, thinker,
                                                 [&, at](const BotResult& r) {
                                                     results[at] = r;
                                                     if (++stopped == results.size()) {
                                                         limit.cancel();
                                                         end.cancel();
                                                         starter.cancel();
                                                     }
                                                 }));
            // Counted from the run's start for every bot, however late the ramp starts it.
            if (run.warmUp.count() > 0) bots.back()->recordFrom(started + run.warmUp);
        }
        if (o.role == BotRole::Chat) {
            // At this point the group's bots are the last ones in the vector, so its size is the
            // group's end. With five bots, 0-1 and 2-3 are paired and 4 keeps no partner.
            for (size_t i = first; i + 1 < bots.size(); i += 2) {
                bots[i]->setPartner(bots[i + 1].get());
                bots[i + 1]->setPartner(bots[i].get());
            }
        }
    }
    // With a ramp, bot k starts k / total of the way into it; the order
    // interleaves the groups so that each is spread over the whole ramp.
    std::vector<size_t> order(total);
    {
        size_t k = 0;
        std::vector<size_t> begin;
        for (size_t g = 0, at = 0; g < groups.size();
             at += static_cast<size_t>(groups[g].swarm), ++g)
            begin.push_back(at);
        // Takes the i-th bot of each group that has one: groups of 3 and 1 give the order 0, 3, 1,
        // 2.
        for (size_t i = 0; k < total; ++i) {
            for (size_t g = 0; g < groups.size(); ++g)
                if (i < static_cast<size_t>(groups[g].swarm)) order[k++] = begin[g] + i;
        }
    }
    size_t nextToStart = 0;
    // Starts every bot whose time has come, since a late timer may leave several due. Multiplying
    // before dividing keeps the whole milliseconds: a ramp of 1000 over 4 bots gives 0, 250, 500
    // and 750. Without a ramp the first call starts them all.
    std::function<void()> startDue = [&] {
        const auto now = std::chrono::steady_clock::now();
        while (nextToStart < total &&
               (run.ramp.count() == 0 || started + run.ramp * static_cast<int64_t>(nextToStart) /
                                                       static_cast<int64_t>(total) <=
                                             now))
            bots[order[nextToStart++]]->start();
        if (nextToStart == total) return;
        starter.expires_after(std::chrono::milliseconds(1));
        starter.async_wait([&](asio::error_code ec) {
            if (!ec) startDue();
        });
    };
    startDue();
    // If every bot has already stopped, the cancelling is over too, and a timer armed now would
    // hold the loop until it expired. This limit counts from here, the bounded run's end from
    // `started`.
    if (run.timeLimit.count() > 0 && stopped < results.size()) {
        limit.expires_after(run.timeLimit);
        limit.async_wait([&bots, &run](asio::error_code ec) {
            if (ec) return;
            const std::string why =
                "time limit of " + std::to_string(run.timeLimit.count()) + " s reached";
            for (auto& b : bots) b->abort(why);
        });
    }
    if (run.runFor.count() > 0 && stopped < results.size()) {
        end.expires_at(started + run.runFor);
        end.async_wait([&bots, &starter](asio::error_code ec) {
            if (ec) return;
            // The ramp goes first, as a pending start would bring in a bot after the end.
            starter.cancel();
            for (auto& b : bots) b->endRun();
        });
    }
    io.run();
    thinker.stop();
    return results;
}

// Picks a real sample without interpolating: for 10, 20, 30, 40 and q 0.5 the index is 2, giving
// 30. The clamp is for q = 1. The samples come by value because nth_element reorders them.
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
    int chats = 0;
    int halls = 0;
    std::vector<uint32_t> chat;
    std::vector<uint32_t> hall;
    const BotResult* firstFailure = nullptr;
    for (const auto& r : results) {
        if (!r.ok && !firstFailure) firstFailure = &r;
        failed += !r.ok;
        // A game between two bots of the run is in both their records and counts twice.
        games += static_cast<int>(r.games.size());
        won += r.count(GameOutcome::Won);
        lost += r.count(GameOutcome::Lost);
        drawn += r.count(GameOutcome::Drawn);
        moves += r.movesSent;
        echo.insert(echo.end(), r.echoMicros.begin(), r.echoMicros.end());
        late.insert(late.end(), r.sendLateMicros.begin(), r.sendLateMicros.end());
        chats += r.chatsSent;
        chat.insert(chat.end(), r.chatMicros.begin(), r.chatMicros.end());
        halls += r.hallsOpened;
        hall.insert(hall.end(), r.hallMicros.begin(), r.hallMicros.end());
    }
    std::ostringstream line;
    // Three significant digits, not decimals: 12.3456 prints as 12.3.
    line.precision(3);
    line << "swarm of " << results.size() << ": " << results.size() - failed << " finished, "
         << failed << " failed; " << games << " games seen: won " << won << ", lost " << lost
         << ", drawn " << drawn << "; " << moves << " moves sent, echo median "
         << quantileMicros(echo, 0.5) / 1000.0 << " ms, p99 " << quantileMicros(echo, 0.99) / 1000.0
         << " ms; sends late p99 " << quantileMicros(late, 0.99) / 1000.0 << " ms";
    // Decided by messages sent, not by samples kept, so a run whose receipts all fell into the
    // warm-up shows 0 ms.
    if (chats > 0)
        line << "; " << chats << " chat messages, receipt median "
             << quantileMicros(chat, 0.5) / 1000.0 << " ms, p99 "
             << quantileMicros(chat, 0.99) / 1000.0 << " ms";
    if (halls > 0)
        line << "; " << halls << " hall openings, answer median "
             << quantileMicros(hall, 0.5) / 1000.0 << " ms, p99 "
             << quantileMicros(hall, 0.99) / 1000.0 << " ms";
    if (firstFailure)
        line << "; first error (bot " << firstFailure->index << "): " << firstFailure->error;
    return line.str();
}

}  // namespace bot
