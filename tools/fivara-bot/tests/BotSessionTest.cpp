// The bot's login, hall and failure paths against a real fivara-server.
#include <regex>
#include <set>
#include <thread>

#include <asio.hpp>

#include "BotFixture.h"
#include "Swarm.h"

namespace bot::test {
namespace {

using namespace std::chrono_literals;

// Checks the route through the gateway, then runs the same options a second time to show that the
// account follows the device id.
TEST(BotSession, LogsInAsGuestAndEntersTheFirstPublicRoomThroughTheGateway) {
    looptest::ServerProcess server;
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0);
    BotOptions o = directTo(server.port("game"), 1, 0);
    // directTo filled in the game server's address; it is emptied so that the gateway is the only
    // address the bot is given.
    o.server = HostPort{};
    o.gateway = HostPort{"127.0.0.1", gateway};
    o.deviceId = "bot-session-test";
    auto running = startSwarm(o);
    ASSERT_TRUE(finishedWithin(running, 20s));
    const auto results = running.get();
    ASSERT_EQ(results.size(), 1u);
    const BotResult& r = results[0];
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GE(r.userId, 10001u);
    EXPECT_EQ(r.nickname, "游客" + std::to_string(r.userId));
    EXPECT_EQ(r.roomId, 101);

    // The same device id is the same account.
    auto again = startSwarm(o);
    ASSERT_TRUE(finishedWithin(again, 20s));
    EXPECT_EQ(again.get()[0].userId, r.userId);
}

// A set keeps equal ids once, so a size of 5 proves that no two bots of the swarm shared an
// account.
TEST(BotSession, SwarmBotsEachLogInWithTheirOwnDeviceId) {
    looptest::ServerProcess server;
    const uint16_t game = server.port("game");
    ASSERT_NE(game, 0);
    auto running = startSwarm(directTo(game, 5, 0));
    ASSERT_TRUE(finishedWithin(running, 20s));
    std::set<uint32_t> users;
    for (const auto& r : running.get()) {
        ASSERT_TRUE(r.ok) << r.error;
        users.insert(r.userId);
    }
    EXPECT_EQ(users.size(), 5u);
}

// The binary's one line and exit code, for a refusal and for bad usage.
TEST(BotSession, BinaryReportsARefusedRoomAndBadUsage) {
    // One server serves the first three runs, which must exit with 0 for success and 1 for a
    // refusal or an unknown room. The bad command lines further down must give 2 and need no
    // server address.
    looptest::ServerProcess server;
    const uint16_t game = server.port("game");
    ASSERT_NE(game, 0);
    const std::string at = "--server 127.0.0.1:" + std::to_string(game);

    BinaryRun entered = runBotBinary(at + " --games 0 --quiet");
    EXPECT_EQ(entered.exitCode, 0) << entered.output;
    EXPECT_TRUE(
        std::regex_search(entered.output, std::regex("played 0 games in room 101: won 0, lost 0")))
        << entered.output;

    BinaryRun refused = runBotBinary(at + " --room 103 --quiet");
    EXPECT_EQ(refused.exitCode, 1);
    // The whole output is compared, so with --quiet the binary may print nothing else on either
    // stream.
    EXPECT_EQ(refused.output, "fivara-bot: error: the game server refused entry to room 103\n");

    BinaryRun unknown = runBotBinary(at + " --room 999 --quiet");
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_NE(unknown.output.find("room 999 is not in the room list"), std::string::npos);

    // Values the parser must refuse, an option it does not know, and last an option with its value
    // left out.
    for (const char* bad : {"--level 9", "--swarm 0", "--server nowhere", "--frobnicate",
                            "--chat-every 100", "--until 0", "--hall-every"}) {
        BinaryRun usage = runBotBinary(bad);
        EXPECT_EQ(usage.exitCode, 2) << bad;
        EXPECT_NE(usage.output.find("usage: fivara-bot"), std::string::npos) << bad;
    }
}

TEST(BotSession, ServerThatGoesAwayEndsTheWaitWithAnError) {
    // Held by pointer so that the test can end the server in the middle of the run.
    auto server = std::make_unique<looptest::ServerProcess>();
    const uint16_t game = server->port("game");
    ASSERT_NE(game, 0);
    auto running = startSwarm(directTo(game));
    // Logged in, then in the room waiting for a partner that never comes.
    for (int i = 0; i < 200 && server->logText().find("logged in as user") == std::string::npos;
         ++i)
        std::this_thread::sleep_for(20ms);
    // The log line marks the login only; this pause gives the bot time to get from there into the
    // room.
    std::this_thread::sleep_for(300ms);
    server.reset();
    // Ten seconds is well below directTo's limit of 90, so the run's own time limit cannot be what
    // ended the wait.
    ASSERT_TRUE(finishedWithin(running, 10s));
    const BotResult r = running.get()[0];
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("lost the connection to the game server"), std::string::npos) << r.error;
}

TEST(BotSession, NoServerAndASilentServerAreErrors) {
    // A port that was just free: nobody listens.
    asio::io_context io;
    // Port 0 lets the system pick a free port. The acceptor listens from here on, so the system
    // completes connections although the test never calls accept.
    asio::ip::tcp::acceptor silent(io, {asio::ip::make_address("127.0.0.1"), 0});
    const uint16_t silentPort = silent.local_endpoint().port();
    uint16_t closedPort = 0;
    {
        asio::ip::tcp::acceptor gone(io, {asio::ip::make_address("127.0.0.1"), 0});
        // The port is noted before the block ends, which closes the acceptor and leaves nobody
        // listening there.
        closedPort = gone.local_endpoint().port();
    }
    auto refused = startSwarm(directTo(closedPort));
    ASSERT_TRUE(finishedWithin(refused, 10s));
    EXPECT_NE(refused.get()[0].error.find("cannot connect to the game server"), std::string::npos);

    // Accepts and never answers: the login waits until the silence limit.
    BotOptions o = directTo(silentPort);
    // Shortened so that the silence, and not the run's time limit, ends the login within the 10 s
    // allowed below.
    o.silenceLimit = 1s;
    auto quiet = startSwarm(o);
    ASSERT_TRUE(finishedWithin(quiet, 10s));
    EXPECT_EQ(quiet.get()[0].error, "the game server at 127.0.0.1:" + std::to_string(silentPort) +
                                        " stopped answering while logging in");
}

// The load roles: chat bots befriend their partner and time each message to
// its receipt, hall bots time the hall's answers, and a bounded run ends
// every bot as finished, wherever it is.
TEST(BotSession, LoadRolesDoTheirWorkAndABoundedRunEndsThemAsFinished) {
    looptest::ServerProcess server;
    const uint16_t game = server.port("game");
    ASSERT_NE(game, 0);
    BotOptions chat = directTo(game, 4, 0);
    std::string error;
    ASSERT_TRUE(
        parseBotOptions({"--chat-every", "500", "--until", "4", "--ramp", "200"}, chat, error))
        << error;
    // Copying the chat options carries over the bounds parsed above, so the hall and idle bots end
    // by the same --until.
    BotOptions hall = chat;
    hall.role = BotRole::Hall;
    hall.hallPeriod = std::chrono::milliseconds(200);
    hall.swarm = 2;
    BotOptions idle = chat;
    idle.role = BotRole::Idle;
    idle.swarm = 1;
    const auto results = runSwarms({chat, hall, idle});
    // Results come in the order of the swarms: 4 chat bots at 0 to 3, 2 hall bots at 4 and 5, the
    // idle bot at 6.
    ASSERT_EQ(results.size(), 7u);
    for (const auto& r : results) EXPECT_TRUE(r.ok) << r.index << ": " << r.error;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(results[i].befriended) << i;
        EXPECT_GT(results[i].chatMicros.size(), 2u) << i;
        EXPECT_EQ(results[i].chatsRefused, 0) << i;
    }
    // At one request per 200 ms, 11 answers take about 2 s.
    for (size_t i = 4; i < 6; ++i) EXPECT_GT(results[i].hallMicros.size(), 10u) << i;
    // The idle bot has no timings to check, so a user id shows that it logged in.
    EXPECT_NE(results[6].userId, 0u);
}

}  // namespace
}  // namespace bot::test
