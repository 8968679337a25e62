// Hostile clients that push volume at the real server: every command of the
// catalogue at 1000 a second, ten thousand connections from one address, and
// frames at the payload cap and one byte over. Each attack runs beside a
// bystander who must not notice it.
#include <poll.h>
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>

#include "HostileSupport.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"

namespace server::test {
namespace {

using namespace std::chrono;

std::vector<uint16_t> catalogue() {
    std::vector<uint16_t> codes;
    for (uint32_t c = 0; c <= 0xFFFF; ++c)
        if (std::string(protocol::commandName(static_cast<uint16_t>(c))) != "unknown")
            codes.push_back(static_cast<uint16_t>(c));
    return codes;
}

struct FloodOutcome {
    uint16_t command = 0;
    bool loggedIn = false;
    bool dropped = false;
    int sent = 0;
    int answers = 0;
    int refusals = 0;  // answers that are the command's refusal
    double seconds = 0;  // from the first message to the drop
};

// One logged-in connection sending `command` every millisecond until the
// server drops it (or 5 s pass), while a second thread counts what comes back.
FloodOutcome flood(uint16_t port, uint16_t command, const std::string& device,
                   uint16_t refusal) {
    FloodOutcome out;
    out.command = command;
    TestPeer peer(port);
    auto back = logIn(peer, device);
    if (!back) return out;
    out.loggedIn = true;
    const auto payload = headed(command, bodyOfUser(back->userId));
    std::thread reader([&] {
        while (auto answer = peer.readPayload(4000ms)) {
            ++out.answers;
            if (refusal && commandOf(*answer) == refusal) ++out.refusals;
        }
    });
    const auto start = steady_clock::now();
    while (steady_clock::now() - start < 5s) {
        if (!peer.sendPayload(payload)) break;
        ++out.sent;
        std::this_thread::sleep_until(start + milliseconds(out.sent));
    }
    out.seconds = duration<double>(steady_clock::now() - start).count();
    out.dropped = out.seconds < 5;
    reader.join();
    return out;
}

TEST(HostileFloodTest, EveryCommandAtAThousandASecondIsAnsweredThenDropped) {
    HostileServer server({"--max-connections-per-address", "1000"});
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());

    const auto codes = catalogue();
    ASSERT_GT(codes.size(), 60u);
    std::vector<FloodOutcome> outcomes(codes.size());
    // Eight floods at a time: the server reads each connection in turn, so
    // with all of them at once on a busy machine a flood could be read more
    // slowly than the limit and never look like one.
    constexpr size_t kAtOnce = 8;
    for (size_t first = 0; first < codes.size(); first += kAtOnce) {
        std::vector<std::thread> floods;
        for (size_t i = first; i < std::min(codes.size(), first + kAtOnce); ++i)
            floods.emplace_back([&, i] {
                const uint16_t refusal =
                    codes[i] == protocol::kCmdChangeNickname ? protocol::kCmdNicknameRefused : 0;
                outcomes[i] =
                    flood(server.port(), codes[i], "flood-device-" + std::to_string(i), refusal);
            });
        for (auto& t : floods) t.join();
    }

    for (const FloodOutcome& o : outcomes) {
        SCOPED_TRACE(protocol::commandName(o.command));
        EXPECT_TRUE(o.loggedIn);
        EXPECT_TRUE(o.dropped) << o.sent << " sent";
        // Past the limit the connection goes: twice the burst of 40 and what
        // the buckets refill while the flood runs, give or take what was in
        // flight when the server closed.
        EXPECT_LT(o.sent, 80 + 40 * o.seconds + 300);
        // The buckets refill while the flood runs (slower when the machine is busy).
        const double served = 40 + 20 * o.seconds + 2;
        if (o.command == protocol::kCmdHeartbeat) {
            // The burst is served; a heartbeat past it has no refusal and goes unanswered.
            EXPECT_GE(o.answers, 40);
            EXPECT_LE(o.answers, served);
        }
        if (o.command == protocol::kCmdChangeNickname) {
            // Past the allowance the nickname change is refused, not served
            // (the served ones are refused too: the name is not printable).
            EXPECT_GE(o.refusals, 75);
            EXPECT_LE(o.answers, 2 * served);
        }
    }
    EXPECT_GE(server.logCountSoon("closed: rate limit", codes.size() / 2), codes.size() / 2);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

// Open sockets that the server has not closed (nothing readable, no hang-up).
size_t stillOpen(const std::vector<std::unique_ptr<TestPeer>>& peers) {
    std::vector<pollfd> fds;
    for (const auto& p : peers)
        if (p->connected()) fds.push_back({p->fd(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), 0);
    return static_cast<size_t>(std::count_if(
        fds.begin(), fds.end(), [](const pollfd& p) { return p.revents == 0; }));
}

TEST(HostileFloodTest, TenThousandConnectionsFromOneAddressMeetThePerAddressCap) {
    constexpr size_t kCap = 20;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    const size_t attempts =
        std::min<size_t>(10000, files.rlim_cur > 300 ? files.rlim_cur - 200 : 100);

    HostileServer server({"--max-connections-per-address", std::to_string(kCap)});
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());

    std::vector<std::unique_ptr<TestPeer>> peers;
    for (size_t i = 0; i < attempts; ++i) peers.push_back(std::make_unique<TestPeer>(server.port()));
    const auto deadline = steady_clock::now() + 10s;
    while (stillOpen(peers) > kCap && steady_clock::now() < deadline)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(stillOpen(peers), kCap) << attempts << " attempts";

    // The ones let in are served as usual.
    size_t served = 0;
    for (auto& p : peers) {
        pollfd f{p->fd(), POLLIN, 0};
        if (::poll(&f, 1, 0) == 0 && logIn(*p, "capped-device-" + std::to_string(served)))
            ++served;
    }
    EXPECT_EQ(served, kCap);
    // The refusals are summed up in the log, not written one by one.
    EXPECT_LT(server.logCount("refused"), 30u);

    // Closing them gives the address its room back.
    peers.clear();
    std::this_thread::sleep_for(300ms);
    TestPeer again(server.port());
    EXPECT_TRUE(logIn(again, "capped-device-0").has_value());
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

struct CapCase {
    const char* name;
    bool loggedIn;
    size_t payloadBytes;
    bool kept;
};

TEST(HostileFloodTest, FramesAtTheCapAreReadAndOneByteOverDropsTheConnection) {
    HostileServer server;
    ASSERT_NE(server.port(), 0);
    Bystander bystander(server.port());
    ASSERT_TRUE(bystander.loggedIn());
    const CapCase cases[] = {
        {"at the cap before login", false, protocol::kMaxPayloadBeforeLogin, true},
        {"one byte over before login", false, protocol::kMaxPayloadBeforeLogin + 1, false},
        {"at the cap after login", true, protocol::kMaxPayload, true},
        {"one byte over after login", true, protocol::kMaxPayload + 1, false},
    };
    int n = 0;
    for (const CapCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeer peer(server.port());
        if (c.loggedIn) {
            ASSERT_TRUE(logIn(peer, "cap-device-" + std::to_string(n++)));
        }
        // A heartbeat whose body fills the frame: the server ignores the body.
        auto payload = headed(protocol::kCmdHeartbeat);
        payload.resize(c.payloadBytes);
        peer.sendPayload(payload);  // the server may close before all of it is written
        if (c.kept) {
            auto answer = peer.readPayload(5000ms);
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(commandOf(*answer), protocol::kCmdHeartbeat);
        } else {
            auto rest = peer.readAll(5000ms);
            ASSERT_TRUE(rest.has_value()) << "still open";
            EXPECT_TRUE(rest->empty()) << "answered";
        }
    }
    EXPECT_EQ(server.logCountSoon("closed: frame above the cap", 2), 2u);
    EXPECT_TRUE(server.up());
    EXPECT_TRUE(bystander.unharmed()) << bystander.report();
}

}  // namespace
}  // namespace server::test
