/*
 * Starts a server process on one core, drives it from client threads on the other cores and turns
 * both sides' measurements into figures. runMixedLoad does this to the game server with swarms of
 * bots; runEchoBaseline does it to the echo server with heartbeat frames, at a message rate passed
 * in, and sideBySide prints the two results as one table. Both runs keep one timetable: a warm-up,
 * a window between two CPU samples, and one more second of load. Latencies and message counts
 * leave out the warm-up.
 */
#include "LoadRun.h"

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include <asio.hpp>

#include "BotOptions.h"
#include "ServerProcess.h"
#include "Swarm.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"

namespace load {

namespace {

using Clock = std::chrono::steady_clock;
using asio::ip::tcp;

// Forks `start` on one core (the first this process may use): the child
// inherits the mask at its fork, then this process takes the other cores
// back for the clients.
template <class Start>
auto onServerCore(Start start) {
    // Affinity calls with pid 0 act on the calling thread. Threads created later inherit its mask,
    // so the client threads have to be started after this function returns.
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    int core = 0;
    while (core < CPU_SETSIZE && !CPU_ISSET(core, &all)) ++core;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    // Has to come before start(), because the child takes the mask as it is at the fork and keeps
    // it across exec. If the cores 2 to 5 are allowed, the server gets 2 and the clients 3, 4 and
    // 5.
    sched_setaffinity(0, sizeof one, &one);
    auto started = start();
    cpu_set_t rest = all;
    CPU_CLR(core, &rest);
    // On a machine with a single usable core `rest` is empty, and the kernel refuses an empty
    // mask, so server and clients then share that core.
    sched_setaffinity(0, sizeof rest, CPU_COUNT(&rest) > 0 ? &rest : &all);
    return started;
}

// Every thread of `pid` but its first (the server's event loop, which keeps
// the core it was started on) onto the cores this process runs on now.
void moveHelperThreads(pid_t pid) {
    // Copies the caller's own mask, so this belongs after onServerCore, when the server's core is
    // no longer in it.
    cpu_set_t mine;
    CPU_ZERO(&mine);
    // Without a mask to copy, the threads stay where they are.
    if (sched_getaffinity(0, sizeof mine, &mine) != 0) return;
    std::error_code ec;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    // The task directory holds one entry per thread, named by its id. With the error code, a
    // process that has already gone gives an empty range and not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(tasks, ec)) {
        const pid_t tid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        // The first thread's id equals the pid, which is how it is left out. An id of 0 has to be
        // skipped too, as it would mean the calling thread.
        if (tid > 0 && tid != pid) sched_setaffinity(tid, sizeof mine, &mine);
    }
}

// Share i of n parts of `total`, so that the shares add up to it.
int shareOf(int total, int parts, int i) {
    // The first total % parts shares are one larger: 10 in 4 parts gives 3, 3, 2, 2. An index from
    // 0 to parts - 1 is expected.
    return total / parts + (i < total % parts ? 1 : 0);
}

void sleepUntil(Clock::time_point t) {
    std::this_thread::sleep_until(t);
}

}  // namespace

// `pid`'s whole process, or with `thread` one of its threads (a task).
ProcSample sampleProcess(pid_t pid, pid_t thread) {
    // What cannot be read, for instance because the process has ended, keeps its default. The CPU
    // time can be that of one thread, but the memory is that of the whole process in either case.
    ProcSample s;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(thread > 0 ? proc + "/task/" + std::to_string(thread) + "/stat"
                                  : proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields after it start
    // behind its closing parenthesis.
    const size_t close = text.rfind(')');
    // The search runs from the end, since the name itself may contain a parenthesis.
    if (close != std::string::npos) {
        // Skips the parenthesis and the space behind it, so the first word read is field 3 and `i`
        // below is the field number as proc counts it.
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::stoull(field);
            if (i == 15) stime = std::stoull(field);
        }
        // Both fields are clock ticks since the start: 250 + 50 ticks at 100 a second are 3 s. A
        // share of a core therefore takes two samples and their difference.
        s.cpuSeconds =
            static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    std::ifstream status(proc + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // The kernel gives this in kB, and stod stops at the unit: "VmRSS: 2048 kB" becomes 2048 *
        // 1024 = 2097152 bytes.
        if (line.rfind("VmRSS:", 0) == 0) s.rssBytes = std::stod(line.substr(6)) * 1024.0;
    }
    return s;
}

// Raises the soft limit to the hard one, which needs no privileges. A connection takes a
// descriptor here and another in the server, and a child inherits the limit at its fork, so this
// must run before a server is started.
void raiseDescriptorLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

// The first number is the average over one minute. It stays 0 when the file cannot be read.
double loadAverage() {
    std::ifstream in("/proc/loadavg");
    double one = 0;
    in >> one;
    return one;
}

// The number of samples is kept beside the quantiles so that sideBySide can tell "nothing
// measured" from a latency of zero.
Latency latencyOf(std::vector<uint32_t> micros) {
    Latency l;
    l.samples = micros.size();
    l.p50Ms = bot::quantileMicros(micros, 0.5) / 1000.0;
    l.p99Ms = bot::quantileMicros(micros, 0.99) / 1000.0;
    l.p999Ms = bot::quantileMicros(micros, 0.999) / 1000.0;
    return l;
}

LoadFigures runMixedLoad(const LoadShape& shape) {
    raiseDescriptorLimit();
    LoadFigures f;
    f.connections = shape.connections();
    // The harness's own settings: room for every connection (all from one
    // address), a rate limit that is still checked but far above what a bot
    // sends, no house players (they would sit down with lone players between
    // games).
    const std::string room = std::to_string(2 * f.connections + 100);
    std::vector<std::string> args = {"--max-connections", room,
                                     "--max-connections-per-address", room,
                                     "--rate-limit", "1000",
                                     "--rate-burst", "2000",
                                     "--no-house-players"};
    args.insert(args.end(), shape.serverArgs.begin(), shape.serverArgs.end());
    // The process object is built inside the lambda, so its fork happens while the mask is
    // narrowed. It is held until this function returns and so outlasts the swarms.
    auto server = onServerCore([&] { return std::make_unique<looptest::ServerProcess>(args); });
    // Port 0 means that the server did not come up. Callers have to look at `error` before they
    // use the figures.
    const uint16_t port = server->port("game");
    if (port == 0) {
        f.error = "fivara-server did not start: " + server->logText();
        return f;
    }
    // The server is ready: its threads are all started.
    if (shape.pinLoopOnly) moveHelperThreads(server->pid());
    // Memory before the first connection, the base for the bytes per connection at the end.
    const ProcSample empty = sampleProcess(server->pid());
    const std::string address = "127.0.0.1:" + std::to_string(port);
    // The extra second keeps the load going past the second CPU sample, so the window does not
    // catch the bots stopping.
    const auto runFor = shape.warmUp + shape.window + std::chrono::seconds(1);

    // Builds the options of one group by way of the bot's own command-line parser: the flags
    // common to the run first, then those of the role. The number of bots is set directly
    // afterwards.
    auto optionsFor = [&](int count, const std::vector<std::string>& role) {
        bot::BotOptions o;
        std::string error;
        std::vector<std::string> a = {"--server",
                                      address,
                                      "--quiet",
                                      "--until",
                                      std::to_string(runFor.count()),
                                      "--warm-up",
                                      std::to_string(shape.warmUp.count()),
                                      "--ramp",
                                      std::to_string(shape.ramp.count())};
        a.insert(a.end(), role.begin(), role.end());
        bot::parseBotOptions(a, o, error);
        o.swarm = count;
        return o;
    };
    const auto started = Clock::now();
    // One future per client thread. std::launch::async makes the swarms run at once and side by
    // side, not on the first get(). Each task holds its own copy of `groups`, as the vector ends
    // with the loop's turn.
    std::vector<std::future<std::vector<bot::BotResult>>> swarms;
    for (int t = 0; t < shape.swarmThreads; ++t) {
        std::vector<bot::BotOptions> groups;
        auto add = [&](int count, const std::vector<std::string>& role) {
            if (count > 0) groups.push_back(optionsFor(count, role));
        };
        // Whole pairs per thread: games are made of two players anywhere,
        // but a chat bot's friend is the other of its pair in its group.
        add(2 * shareOf(shape.players / 2, shape.swarmThreads, t),
            {"--level", "0", "--max-rate", "0", "--games", "1000000", "--move-every",
             std::to_string(shape.movePeriod.count())});
        // Shares are taken of pairs and then doubled, so a thread gets an even number. 4000
        // chatters on 6 threads are 2000 pairs: two threads get 334 pairs, or 668 bots, and four
        // get 333, or 666.
        add(2 * shareOf(shape.chatters / 2, shape.swarmThreads, t),
            {"--chat-every", std::to_string(shape.chatPeriod.count())});
        // Hall and idle bots have no partner, so their shares may be odd.
        add(shareOf(shape.hallBrowsers, shape.swarmThreads, t),
            {"--hall-every", std::to_string(shape.hallPeriod.count())});
        add(shareOf(shape.idle, shape.swarmThreads, t), {"--idle"});
        // With fewer bots than threads, some threads get no group and are not started.
        if (groups.empty()) continue;
        // The first group sets the run's limits: the same for all.
        swarms.push_back(
            std::async(std::launch::async, [groups] { return bot::runSwarms(groups); }));
    }
    sleepUntil(started + shape.warmUp);
    const ProcSample before = sampleProcess(server->pid());
    // The id of a process's first thread is the pid itself, so this samples the event loop alone.
    const ProcSample loopBefore = sampleProcess(server->pid(), server->pid());
    const auto windowStart = Clock::now();
    sleepUntil(started + shape.warmUp + shape.window);
    const ProcSample after = sampleProcess(server->pid());
    const ProcSample loopAfter = sampleProcess(server->pid(), server->pid());
    // The window is measured and not taken from the shape, because the sleep and the sampling can
    // overrun it.
    const double seconds = std::chrono::duration<double>(Clock::now() - windowStart).count();

    std::vector<uint32_t> move, chat, hall, late;
    uint64_t in = 0, out = 0, moves = 0;
    // get() waits for its swarm to finish, so from here on the results of a swarm are complete.
    for (auto& s : swarms) {
        for (const auto& r : s.get()) {
            if (r.ok) ++f.finished;
            // One message is enough to show what went wrong, so the first failed bot's error is
            // kept.
            if (!r.ok && f.firstBotError.empty()) f.firstBotError = r.error;
            move.insert(move.end(), r.echoMicros.begin(), r.echoMicros.end());
            late.insert(late.end(), r.sendLateMicros.begin(), r.sendLateMicros.end());
            chat.insert(chat.end(), r.chatMicros.begin(), r.chatMicros.end());
            hall.insert(hall.end(), r.hallMicros.begin(), r.hallMicros.end());
            in += r.messagesSent;
            out += r.messagesReceived;
            f.befriendedPairs += r.befriended ? 1 : 0;
            f.chatsRefused += r.chatsRefused;
        }
    }
    // Both bots of a pair report the friendship, so the sum counts pairs twice.
    f.befriendedPairs /= 2;
    // Taken before `move` is handed to latencyOf below, which leaves the vector without its
    // samples.
    moves = move.size();
    // Messages are counted from the warm-up's end to the run's end.
    const double counted = static_cast<double>((runFor - shape.warmUp).count());
    f.messagesInPerSecond = static_cast<double>(in) / counted;
    f.messagesOutPerSecond = static_cast<double>(out) / counted;
    f.movesPerSecond = static_cast<double>(moves) / counted;
    f.move = latencyOf(std::move(move));
    f.chat = latencyOf(std::move(chat));
    f.hall = latencyOf(std::move(hall));
    // How far the bots fell behind their own timetable. When this is large, the clients were short
    // of time, and the latencies above are not the server's doing alone.
    f.sendsLateP99Ms = bot::quantileMicros(late, 0.99) / 1000.0;
    // CPU seconds per second of wall time: 4 s used in 8 s is 0.5. The process share can pass 1
    // when helper threads run on other cores; the loop's share is that of a single thread.
    f.serverCpuShare = seconds > 0 ? (after.cpuSeconds - before.cpuSeconds) / seconds : 0;
    f.loopCpuShare = seconds > 0 ? (loopAfter.cpuSeconds - loopBefore.cpuSeconds) / seconds : 0;
    f.serverRssBytes = after.rssBytes;
    f.serverRssPerConnection = (after.rssBytes - empty.rssBytes) / f.connections;
    return f;
}

namespace {

// Owns the forked echo server: the destructor kills it and collects its exit status on every way
// out of runEchoBaseline, the early errors included. It must not be copied, or two owners would
// signal the same pid. The test for a positive pid matters, as kill() with -1 or 0 would reach
// other processes.
struct EchoChild {
    pid_t pid = -1;
    uint16_t port = 0;
    ~EchoChild() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

// Clients of the echo server on one event loop: each sends a heartbeat
// frame on its timetable and takes its echo's latency from the due time.
class EchoClients {
  public:
    // `first` is the index of this loop's first connection among all `total`, so the loops
    // together fill one ramp: number 5000 of 10 000 starts halfway through it.
    EchoClients(uint16_t port, int count, Clock::duration period, Clock::time_point started,
                const LoadShape& shape, int total, int first)
        : frame_(protocol::encodeFrame(protocol::makePayload(protocol::kCmdHeartbeat, {}),
                                       protocol::kDefaultFrameWord)),
          at_(asio::ip::make_address("127.0.0.1"), port),
          period_(period),
          recordFrom_(started + shape.warmUp),
          end_(started + shape.warmUp + shape.window + std::chrono::seconds(1)) {
        // The random phase lies within one period and spreads the sends over it; without it,
        // connections made together would send in bursts. The period must be at least one clock
        // tick long.
        std::minstd_rand rng(std::random_device{}());
        for (int i = 0; i < count; ++i) {
            auto c = std::make_unique<Client>(loop_);
            // Connections are spread over the ramp as the bots' are.
            c->start = started + shape.ramp * (first + i) / total;
            c->phase =
                Clock::duration(std::uniform_int_distribution<int64_t>(0, period.count() - 1)(rng));
            clients_.push_back(std::move(c));
        }
    }

    // Returns once no handler is pending, which is when each client has closed or failed. The
    // handlers all run on the thread that calls this.
    void run() {
        for (auto& c : clients_) {
            // The handlers keep plain references to the clients. These stay valid because the
            // clients are allocated one by one and held by clients_ for as long as this object
            // lives.
            Client* client = c.get();
            client->timer.expires_at(client->start);
            client->timer.async_wait([this, client](asio::error_code ec) {
                if (!ec) connect(*client);
            });
        }
        loop_.run();
    }

    // Written by the loop's thread without a lock, so another thread may read these results after
    // joining it.
    uint64_t sent = 0;
    uint64_t received = 0;
    int connected = 0;
    std::vector<uint32_t> echoMicros;

  private:
    struct Client {
        explicit Client(asio::io_context& loop) : socket(loop), timer(loop) {}
        tcp::socket socket;
        asio::steady_timer timer;
        Clock::time_point start;
        // The moment the connection was made, from which its timetable counts.
        Clock::time_point anchor;
        Clock::duration phase{};
        uint64_t ticks = 0;
        // Due times of frames sent and not yet echoed. TCP keeps the order, so the front one
        // belongs to the next whole echo.
        std::deque<Clock::time_point> due;
        std::array<uint8_t, 1024> in;
        size_t partial = 0;  // bytes of a frame read so far
    };

    void connect(Client& c) {
        c.socket.async_connect(at_, [this, &c](asio::error_code ec) {
            // A failed connection has nothing pending any more and simply drops out of the run.
            if (ec) return;
            ++connected;
            asio::error_code ignored;
            // Keeps small frames from being held back to be merged with later ones, which would
            // show up as latency.
            c.socket.set_option(tcp::no_delay(true), ignored);
            c.anchor = Clock::now();
            read(c);
            tick(c);
        });
    }

    void tick(Client& c) {
        // Reckoned from the anchor and the number of ticks, not from the last send, so a delay
        // does not shift what follows. With a phase of 300 ms and a period of 1 s the sends are
        // due 0.3, 1.3 and 2.3 s after the connection; one that is overdue goes out at once.
        const auto due = c.anchor + c.phase + static_cast<int64_t>(c.ticks) * period_;
        if (due >= end_) {
            // The last echoes come back before the socket goes.
            c.timer.expires_at(end_ + std::chrono::milliseconds(500));
            c.timer.async_wait([this, &c](asio::error_code) { close(c); });
            return;
        }
        c.timer.expires_at(due);
        c.timer.async_wait([this, &c, due](asio::error_code ec) {
            if (ec) return;
            ++c.ticks;
            c.due.push_back(due);
            // Warm-up frames are sent but not counted. read() applies the same test to the due
            // time, so `sent` and `received` are about the same frames.
            if (due >= recordFrom_) ++sent;
            // Frames are written whole and in order, each from the one
            // shared buffer; a socket on loopback takes 8 bytes at once.
            asio::error_code wrote;
            asio::write(c.socket, asio::buffer(frame_), wrote);
            if (wrote) return close(c);
            tick(c);
        });
    }

    void read(Client& c) {
        c.socket.async_read_some(asio::buffer(c.in), [this, &c](asio::error_code ec, size_t n) {
            if (ec) return;
            const auto now = Clock::now();
            c.partial += n;
            // The echo is the same bytes back, so counting them is enough to find the frames. With
            // frames of 8 bytes, 5 left over and 13 new ones make 18: two frames, and 2 bytes kept
            // for the next read.
            while (c.partial >= frame_.size() && !c.due.empty()) {
                c.partial -= frame_.size();
                const auto due = c.due.front();
                c.due.pop_front();
                // The due time is already taken off the queue here; skipping that would pair later
                // echoes with the wrong sends.
                if (due < recordFrom_) continue;
                ++received;
                // Measured from the due time, so a late send counts as latency too and a stall of
                // the server is not hidden by the clients waiting with it.
                echoMicros.push_back(static_cast<uint32_t>(
                    std::chrono::duration_cast<std::chrono::microseconds>(now - due).count()));
            }
            read(c);
        });
    }

    void close(Client& c) {
        asio::error_code ignored;
        c.timer.cancel();
        // Closing ends the pending read with an error, and its handler returns without a new one.
        // That is what lets run() come to an end.
        c.socket.close(ignored);
    }

    // Declared before clients_ and so destroyed after it: the sockets and timers must be gone
    // before their io_context.
    asio::io_context loop_;
    std::vector<uint8_t> frame_;
    tcp::endpoint at_;
    Clock::duration period_;
    Clock::time_point recordFrom_;
    Clock::time_point end_;
    std::vector<std::unique_ptr<Client>> clients_;
};

}  // namespace

LoadFigures runEchoBaseline(const LoadShape& shape, double messagesPerSecond) {
    raiseDescriptorLimit();
    LoadFigures f;
    f.connections = shape.connections();
    // The count is divided by the rate to get the period of one connection: 10 000 connections at
    // 5000 messages a second send every 2 s.
    if (messagesPerSecond <= 0 || f.connections == 0) {
        f.error = "no message rate to offer";
        return f;
    }
    // The echo server prints its port, and this pipe takes the place of its standard output.
    int ports[2];
    if (::pipe(ports) != 0) {
        f.error = "no pipe";
        return f;
    }
    EchoChild child;
    child.pid = onServerCore([&] {
        const pid_t pid = ::fork();
        // The child only rearranges descriptors and becomes the echo server. If exec fails it
        // leaves by _exit, which runs none of the parent's exit handlers and flushes none of its
        // buffered output a second time.
        if (pid == 0) {
            ::dup2(ports[1], STDOUT_FILENO);
            ::close(ports[0]);
            ::close(ports[1]);
            ::execl(FIVARA_ECHO_BINARY, FIVARA_ECHO_BINARY, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return pid;
    });
    ::close(ports[1]);
    char text[16] = {};
    size_t got = 0;
    // The port may arrive in pieces, so this reads up to the newline. The parent has closed its
    // own write end above; otherwise a child that died early would leave this read waiting for
    // ever. One byte stays free for the closing zero.
    while (got + 1 < sizeof text) {
        const ssize_t n = ::read(ports[0], text + got, sizeof text - 1 - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
        if (std::memchr(text, '\n', got)) break;
    }
    ::close(ports[0]);
    // Nothing read leaves the text empty, which atoi turns into 0, the sign of a failed start
    // below.
    child.port = static_cast<uint16_t>(std::atoi(text));
    if (child.pid < 0 || child.port == 0) {
        f.error = "the echo server did not start";
        return f;
    }
    const ProcSample empty = sampleProcess(child.pid);
    // Each connection's period, so that all of them offer the rate.
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(f.connections / messagesPerSecond));
    const auto started = Clock::now();
    std::vector<std::unique_ptr<EchoClients>> loops;
    std::vector<std::thread> threads;
    // `first` advances by each loop's count, so the connections are numbered without gaps across
    // the loops.
    for (int t = 0, first = 0; t < shape.swarmThreads; ++t) {
        const int count = shareOf(f.connections, shape.swarmThreads, t);
        loops.push_back(std::make_unique<EchoClients>(child.port, count, period, started, shape,
                                                      f.connections, first));
        first += count;
    }
    // The threads refer to the elements of `loops`, which must therefore not grow from here until
    // they are joined.
    for (auto& l : loops) threads.emplace_back([&l] { l->run(); });
    sleepUntil(started + shape.warmUp);
    const ProcSample before = sampleProcess(child.pid);
    const auto windowStart = Clock::now();
    sleepUntil(started + shape.warmUp + shape.window);
    const ProcSample after = sampleProcess(child.pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - windowStart).count();
    // The join makes the counters of the loops complete and ready to be read from this thread.
    for (auto& th : threads) th.join();
    std::vector<uint32_t> echo;
    uint64_t in = 0, out = 0;
    for (auto& l : loops) {
        // Here a connection that was established counts as finished.
        f.finished += l->connected;
        in += l->sent;
        out += l->received;
        echo.insert(echo.end(), l->echoMicros.begin(), l->echoMicros.end());
    }
    // The window and the extra second, the same span by which runMixedLoad divides.
    const double counted = static_cast<double>(shape.window.count() + 1);
    f.messagesInPerSecond = static_cast<double>(in) / counted;
    f.messagesOutPerSecond = static_cast<double>(out) / counted;
    // The echo goes under `move` so that it shares a row with the game server's move echo.
    f.move = latencyOf(std::move(echo));
    f.serverCpuShare = seconds > 0 ? (after.cpuSeconds - before.cpuSeconds) / seconds : 0;
    f.loopCpuShare = f.serverCpuShare;  // one thread
    f.serverRssBytes = after.rssBytes;
    f.serverRssPerConnection = (after.rssBytes - empty.rssBytes) / f.connections;
    return f;
}

// `s` fills the left column and `e` the right one. Rows that have no counterpart in the echo run
// are given a dash.
std::string sideBySide(const LoadShape& shape, const LoadFigures& s, const LoadFigures& e) {
    std::ostringstream t;
    char line[512];
    // The widths are minimums, so a longer text pushes its row out of line but is not cut, short
    // of the 512 bytes of `line`.
    auto row = [&](const char* what, const std::string& a, const std::string& b) {
        std::snprintf(line, sizeof line, "| %-34s | %22s | %22s |\n", what, a.c_str(), b.c_str());
        t << line;
    };
    // `format` must hold exactly one conversion for a double; whole numbers are converted on the
    // way in.
    auto num = [](double v, const char* format) {
        char b[64];
        std::snprintf(b, sizeof b, format, v);
        return std::string(b);
    };
    auto lat = [&](const Latency& l) {
        // Without samples the quantiles would read as a perfect 0.00, so a dash is shown.
        if (l.samples == 0) return std::string("-");
        return num(l.p50Ms, "%.2f") + " / " + num(l.p99Ms, "%.2f") + " / " + num(l.p999Ms, "%.2f");
    };
    // The counts are cast to long long because the type behind a duration differs between
    // platforms and has to match %lld. The load average is the one at the time of printing, after
    // both runs.
    std::snprintf(line, sizeof line,
                  "%d connections: %d playing (a move per game every %lld ms), %d chatting "
                  "(every %lld ms), %d opening the hall (every %lld ms), %d idle; window %lld s "
                  "after %lld s; %s; load average %.1f\n",
                  shape.connections(), shape.players,
                  static_cast<long long>(shape.movePeriod.count()), shape.chatters,
                  static_cast<long long>(shape.chatPeriod.count()), shape.hallBrowsers,
                  static_cast<long long>(shape.hallPeriod.count()), shape.idle,
                  static_cast<long long>(shape.window.count()),
                  static_cast<long long>(shape.warmUp.count()),
                  shape.pinLoopOnly ? "the server's event loop pinned" : "the server pinned",
                  loadAverage());
    t << line;
    row("", "fivara-server", "asio echo baseline");
    // With the bars around them, the dashes make this the separator line of a Markdown table.
    row("----------------------------------", "----------------------", "----------------------");
    row("connections ended well", num(s.finished, "%.0f"), num(e.finished, "%.0f"));
    row("messages/s in (clients to server)", num(s.messagesInPerSecond, "%.0f"),
        num(e.messagesInPerSecond, "%.0f"));
    row("messages/s out", num(s.messagesOutPerSecond, "%.0f"), num(e.messagesOutPerSecond, "%.0f"));
    row("moves/s", num(s.movesPerSecond, "%.0f"), "-");
    row("move echo p50 / p99 / p99.9 ms", lat(s.move), lat(e.move));
    row("chat receipt p50 / p99 / p99.9 ms", lat(s.chat), "-");
    row("hall answer p50 / p99 / p99.9 ms", lat(s.hall), "-");
    row("bots' sends late p99 ms", num(s.sendsLateP99Ms, "%.2f"), "-");
    row("server CPU, share of one core", num(s.serverCpuShare * 100, "%.0f %%"),
        num(e.serverCpuShare * 100, "%.0f %%"));
    row("of it the event-loop thread", num(s.loopCpuShare * 100, "%.0f %%"),
        num(e.loopCpuShare * 100, "%.0f %%"));
    row("server resident memory MiB", num(s.serverRssBytes / 1048576.0, "%.1f"),
        num(e.serverRssBytes / 1048576.0, "%.1f"));
    row("resident bytes per connection", num(s.serverRssPerConnection, "%.0f"),
        num(e.serverRssPerConnection, "%.0f"));
    return t.str();
}

}  // namespace load
