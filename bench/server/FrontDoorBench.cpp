// The game server's front door on one core, beside a plain asio echo server
// on the same core, both driven by the same 1000 loopback clients doing
// heartbeat round trips (an 8-byte frame each way). The figure that matters
// is the ratio of the two rates, printed at the end with the memory that
// 1000 idle connections cost the server.
//
// Run by hand: bench_FrontDoorBench [--benchmark_filter=...]
// Cores: the server thread is pinned to the last core, the client threads to
// the cores below it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "app/Server.h"
#include "core/Log.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Gateway.h"
#include "protocol/MessageHead.h"

namespace {

using namespace std::chrono_literals;
using asio::ip::tcp;

constexpr int kClients = 1000;
constexpr int kClientThreads = 6;
constexpr auto kWindow = 2s;

unsigned cores() {
    return std::max(2u, std::thread::hardware_concurrency());
}

void pinTo(unsigned core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core % cores(), &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// CPU time a thread has used so far, in seconds.
double cpuSeconds(std::thread& t) {
    clockid_t clock;
    timespec ts{};
    if (pthread_getcpuclockid(t.native_handle(), &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return 0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void raiseDescriptorLimit() {
    rlimit r{};
    getrlimit(RLIMIT_NOFILE, &r);
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
}

std::vector<uint8_t> heartbeatFrame() {
    return protocol::encodeFrame(protocol::makePayload(protocol::kCmdHeartbeat, {}),
                                 protocol::kDefaultFrameWord);
}

// The yardstick: read whatever arrives, write it back, nothing else.
class EchoServer {
  public:
    EchoServer() : acceptor_(loop_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
        accept();
        thread_ = std::thread([this] {
            pinTo(cores() - 1);
            loop_.run();
        });
    }
    ~EchoServer() {
        asio::post(loop_, [this] { loop_.stop(); });
        thread_.join();
    }
    uint16_t port() const { return acceptor_.local_endpoint().port(); }
    std::thread& thread() { return thread_; }

  private:
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket s) : socket(std::move(s)) {
            socket.set_option(tcp::no_delay(true));
        }
        void read() {
            socket.async_read_some(asio::buffer(buffer),
                                   [self = shared_from_this()](asio::error_code ec, size_t n) {
                                       if (!ec) self->write(n);
                                   });
        }
        void write(size_t n) {
            asio::async_write(socket, asio::buffer(buffer, n),
                              [self = shared_from_this()](asio::error_code ec, size_t) {
                                  if (!ec) self->read();
                              });
        }
        tcp::socket socket;
        std::array<uint8_t, 1024> buffer;
    };

    void accept() {
        acceptor_.async_accept([this](asio::error_code ec, tcp::socket s) {
            if (ec) return;
            std::make_shared<Session>(std::move(s))->read();
            accept();
        });
    }

    asio::io_context loop_;
    tcp::acceptor acceptor_;
    std::thread thread_;
};

// fivara-server with only its game server, on one pinned thread. The rate
// limit stays on, set far above what the swarm sends, so its check is paid.
class FrontDoorServer {
  public:
    explicit FrontDoorServer(const std::string& dataDir) : server_(config(dataDir)) {
        std::string error;
        if (!server_.start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        thread_ = std::thread([this] {
            pinTo(cores() - 1);
            server_.run();
        });
    }
    ~FrontDoorServer() {
        server_.stop();
        thread_.join();
    }
    uint16_t port() const { return server_.gamePort(); }
    std::thread& thread() { return thread_; }

  private:
    static server::ServerConfig config(const std::string& dataDir) {
        server::ServerConfig c;
        c.dataDir = dataDir;
        c.gateway.enabled = c.ranking.enabled = c.http.enabled = false;
        c.game.port = 0;
        c.rateLimit = 1e9;
        c.rateBurst = 1e9;
        c.maxConnectionsPerAddress = 100000;  // every client comes from loopback
        c.loginTimeoutSeconds = 3600;
        c.idleTimeoutSeconds = 3600;
        return c;
    }
    server::Server server_;
    std::thread thread_;
};

// 1000 clients, each sending a heartbeat and waiting for its answer in a loop.
class Swarm {
  public:
    explicit Swarm(uint16_t port) : frame_(heartbeatFrame()) {
        tcp::endpoint at(asio::ip::make_address("127.0.0.1"), port);
        for (int i = 0; i < kClients; ++i) {
            auto c = std::make_unique<Client>(loop_);
            c->socket.connect(at);
            c->socket.set_option(tcp::no_delay(true));
            clients_.push_back(std::move(c));
        }
    }

    struct Result {
        double roundTripsPerSecond = 0;
        double serverBusy = 0;  // the server thread's share of its core
    };

    // Round trips per second over the window, and how busy the server was.
    Result run(std::thread& serverThread) {
        running_ = true;
        count_ = 0;
        for (auto& c : clients_) roundTrip(*c);
        std::vector<std::thread> threads;
        for (int t = 0; t < kClientThreads; ++t)
            threads.emplace_back([this, t] {
                pinTo(cores() - 2 - static_cast<unsigned>(t));
                loop_.run();
            });
        std::this_thread::sleep_for(500ms);  // warm up
        uint64_t start = count_.load();
        double cpu0 = cpuSeconds(serverThread);
        auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(kWindow);
        uint64_t done = count_.load() - start;
        double cpu = cpuSeconds(serverThread) - cpu0;
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        running_ = false;
        for (auto& th : threads) th.join();
        loop_.restart();
        return {static_cast<double>(done) / seconds, cpu / seconds};
    }

  private:
    struct Client {
        explicit Client(asio::io_context& loop) : socket(loop) {}
        tcp::socket socket;
        std::array<uint8_t, 8> in;
    };

    void roundTrip(Client& c) {
        asio::async_write(c.socket, asio::buffer(frame_), [this, &c](asio::error_code ec, size_t) {
            if (ec) return;
            asio::async_read(c.socket, asio::buffer(c.in), [this, &c](asio::error_code e, size_t) {
                if (e) return;
                ++count_;
                if (running_) roundTrip(c);
            });
        });
    }

    asio::io_context loop_;
    std::vector<uint8_t> frame_;
    std::vector<std::unique_ptr<Client>> clients_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> count_{0};
};

std::string tempDir() {
    char pattern[] = "/tmp/fivara-bench-XXXXXX";
    return ::mkdtemp(pattern) ? pattern : "/tmp";
}

double gEcho = 0;
double gFrontDoor = 0;
double gRatio = 0;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Rounds alternate between the two servers so that whatever else the
// machine is doing weighs on both alike; the ratio is taken per round and
// its median reported.
void BM_FrontDoorBesideEchoServer(benchmark::State& state) {
    std::string dir = tempDir();
    std::vector<double> echoRates, frontRates, ratios, echoBusy, frontBusy;
    for (auto _ : state) {
        Swarm::Result echoRun, frontRun;
        {
            EchoServer echo;
            Swarm swarm(echo.port());
            echoRun = swarm.run(echo.thread());
        }
        {
            FrontDoorServer server(dir);
            Swarm swarm(server.port());
            frontRun = swarm.run(server.thread());
        }
        echoRates.push_back(echoRun.roundTripsPerSecond);
        frontRates.push_back(frontRun.roundTripsPerSecond);
        ratios.push_back(frontRun.roundTripsPerSecond / echoRun.roundTripsPerSecond);
        echoBusy.push_back(echoRun.serverBusy);
        frontBusy.push_back(frontRun.serverBusy);
    }
    gEcho = median(echoRates);
    gFrontDoor = median(frontRates);
    gRatio = median(ratios);
    state.counters["echo_round_trips_per_s"] = gEcho;
    state.counters["front_door_round_trips_per_s"] = gFrontDoor;
    state.counters["ratio"] = gRatio;
    // Near 1: the server's core was the limit, as it should be for a fair
    // comparison; well below: the clients or the machine were.
    state.counters["echo_core_busy"] = median(echoBusy);
    state.counters["front_door_core_busy"] = median(frontBusy);
}

double gRssPerConnection = 0;
double gHeapPerConnection = 0;

size_t heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

long residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Plain descriptors on the client side, so the process's growth in resident
// memory is the server's: its connection objects, the session table and the
// event loop's state per socket. Each client has sent one heartbeat and
// read the answer, so every connection has been accepted and has read a frame.
void BM_MemoryPerIdleConnection(benchmark::State& state) {
    std::string dir = tempDir();
    for (auto _ : state) {
        FrontDoorServer server(dir);
        auto frame = heartbeatFrame();
        auto openOne = [&] {
            int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in at{};
            at.sin_family = AF_INET;
            at.sin_port = htons(server.port());
            at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            uint8_t in[8];
            if (::connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
                ::send(fd, frame.data(), frame.size(), 0) != static_cast<ssize_t>(frame.size()) ||
                ::recv(fd, in, sizeof in, MSG_WAITALL) != static_cast<ssize_t>(sizeof in))
                std::abort();
            return fd;
        };
        std::vector<int> fds;
        // A first hundred lets the allocator and the event loop settle.
        for (int i = 0; i < 100; ++i) fds.push_back(openOne());
        long rssBefore = residentBytes();
        size_t heapBefore = heapInUse();
        for (int i = 0; i < kClients; ++i) fds.push_back(openOne());
        long rssAfter = residentBytes();
        size_t heapAfter = heapInUse();
        gRssPerConnection = static_cast<double>(rssAfter - rssBefore) / kClients;
        gHeapPerConnection = static_cast<double>(heapAfter - heapBefore) / kClients;
        state.counters["rss_bytes_per_connection"] = gRssPerConnection;
        state.counters["heap_bytes_per_connection"] = gHeapPerConnection;
        for (int fd : fds) ::close(fd);
    }
}

// Memory first: the swarms leave freed memory behind that would hide growth.
BENCHMARK(BM_MemoryPerIdleConnection)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontDoorBesideEchoServer)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    raiseDescriptorLimit();
    server::setLogQuiet(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gRatio > 0)
        std::printf(
            "heartbeat round trips per second, medians of 5 rounds: front door %.0f, "
            "echo server %.0f, ratio %.2f\n",
            gFrontDoor, gEcho, gRatio);
    if (gHeapPerConnection > 0)
        std::printf("per idle connection: %.0f bytes of heap, %.0f bytes resident\n",
                    gHeapPerConnection, gRssPerConnection);
    return 0;
}
