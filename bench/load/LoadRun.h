#pragma once
// A bounded load run on loopback: fivara-server pinned to one core under a
// mixed fivara-bot swarm (players on a move timetable, friends chatting on
// a timetable, bots opening the hall, idle bots with their heartbeat), its
// CPU and resident memory sampled from /proc; and the same connections and
// message rate against a plain asio echo server on the same core, the
// transport's yardstick. Every latency counts from the time its message
// was due, so a stalled server cannot hide its stall.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace load {

// What /proc says of a process: CPU time so far and resident memory.
struct ProcSample {
    double cpuSeconds = 0;
    double rssBytes = 0;
};
// `pid`'s whole process, or with `thread` one of its threads (a task).
ProcSample sampleProcess(pid_t pid, pid_t thread = 0);

struct LoadShape {
    int players = 2000;       // in games of two, on a move timetable
    int chatters = 4000;      // in pairs of friends
    int hallBrowsers = 2000;  // opening the hall on a timetable
    int idle = 2000;          // logged in with the heartbeat only
    // One move of each game every this long (each player moves every other
    // period): 2000 players at 1000 ms offer 1000 moves a second.
    std::chrono::milliseconds movePeriod{1000};
    std::chrono::milliseconds chatPeriod{2000};
    std::chrono::milliseconds hallPeriod{5000};
    // Connections are made over the ramp; the logins, the friend making and
    // the pairing happen in the warm-up, whose latencies are not kept; the
    // figures are those of the window after it.
    std::chrono::milliseconds ramp{4000};
    std::chrono::seconds warmUp{10};
    std::chrono::seconds window{10};
    int swarmThreads = 8;
    // Only the server's event-loop thread on its core; its other threads
    // (the store's, the house thinker's) with the swarm on the other cores.
    // False pins the whole process to the one core.
    bool pinLoopOnly = true;
    // Settings for the server beyond the harness's own (which raise the
    // connection cap and the rate limit), e.g. caps of a later server.
    std::vector<std::string> serverArgs;

    int connections() const { return players + chatters + hallBrowsers + idle; }
    double offeredMovesPerSecond() const {
        return players / 2 * 1000.0 / static_cast<double>(movePeriod.count());
    }
};

struct Latency {
    size_t samples = 0;
    double p50Ms = 0;
    double p99Ms = 0;
    double p999Ms = 0;
};
Latency latencyOf(std::vector<uint32_t> micros);

struct LoadFigures {
    std::string error;  // empty: the run worked
    int connections = 0;
    int finished = 0;  // bots that ended the run without an error
    std::string firstBotError;
    double messagesInPerSecond = 0;   // sent by the clients, over the window
    double messagesOutPerSecond = 0;  // received by the clients
    double movesPerSecond = 0;
    Latency move;               // a move's scheduled send to its echo; the echo server's echo
    Latency chat;               // a chat message's scheduled send to its receipt
    Latency hall;               // a hall opening's scheduled send to each answer
    double sendsLateP99Ms = 0;  // how late the bots themselves sent their moves
    int befriendedPairs = 0;
    int chatsRefused = 0;
    double serverCpuShare = 0;          // of one core, over the window: every thread
    double loopCpuShare = 0;            // the event-loop thread's alone
    double serverRssBytes = 0;          // at the window's end
    double serverRssPerConnection = 0;  // its growth from before the first connection
};

// Runs the mixed swarm against a fresh fivara-server, bounded by the shape's
// times; blocks until every bot has stopped and the server is gone.
LoadFigures runMixedLoad(const LoadShape& shape);

// The same number of connections against a plain asio echo server pinned
// the same way, each sending a heartbeat frame on a timetable so that the
// clients together offer `messagesPerSecond`.
LoadFigures runEchoBaseline(const LoadShape& shape, double messagesPerSecond);

// The figures of both runs side by side, one row per figure.
std::string sideBySide(const LoadShape& shape, const LoadFigures& server, const LoadFigures& echo);

// The machine's load average over the last minute (from /proc/loadavg).
double loadAverage();

// Raises this process's descriptor limit to its hard limit (the server,
// started from here, inherits it).
void raiseDescriptorLimit();

}  // namespace load
