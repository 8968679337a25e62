// The load harness in its short form: 500 connections for a few seconds.
// It checks that every role did its work and that the figures were taken,
// not what they are (timings are the benchmark's business).
#include <gtest/gtest.h>

#include "LoadRun.h"

namespace {

// Small counts with short periods, so that each kind of traffic falls due inside the two-second
// window. The 100 players make 50 games, and at one move per game every 100 ms they offer 50 *
// 1000 / 100 = 500 moves a second. A chat period of 1000 ms fits the window twice, a hall period
// of 500 ms four times.
load::LoadShape shortShape() {
    load::LoadShape shape;
    shape.players = 100;
    shape.chatters = 200;
    shape.hallBrowsers = 100;
    shape.idle = 100;
    shape.movePeriod = std::chrono::milliseconds(100);
    shape.chatPeriod = std::chrono::milliseconds(1000);
    shape.hallPeriod = std::chrono::milliseconds(500);
    shape.ramp = std::chrono::milliseconds(500);
    shape.warmUp = std::chrono::seconds(3);
    shape.window = std::chrono::seconds(2);
    shape.swarmThreads = 2;
    return shape;
}

TEST(LoadHarness, MixedSwarmAndEchoBaselineBothReportTheirFigures) {
    const load::LoadShape shape = shortShape();
    // 100 + 200 + 100 + 100; the literal 500 is expected again of both runs' finished bots, so a
    // changed role count must be changed there too.
    ASSERT_EQ(shape.connections(), 500);
    const load::LoadFigures server = load::runMixedLoad(shape);
    ASSERT_EQ(server.error, "");
    EXPECT_EQ(server.finished, 500) << server.firstBotError;
    // The 200 chatters come in pairs, hence 100 friendships.
    EXPECT_EQ(server.befriendedPairs, 100);
    EXPECT_GT(server.move.samples, 0u);
    EXPECT_GT(server.chat.samples, 0u);
    EXPECT_GT(server.hall.samples, 0u);
    // Strictly greater, because moves are only a part of what the clients send: chats and hall
    // openings count as well.
    EXPECT_GT(server.messagesInPerSecond, server.movesPerSecond);
    EXPECT_GT(server.messagesOutPerSecond, 0);
    EXPECT_GT(server.serverCpuShare, 0);
    EXPECT_GT(server.serverRssBytes, 0);
    EXPECT_GE(server.move.p999Ms, server.move.p99Ms);
    EXPECT_GE(server.move.p99Ms, server.move.p50Ms);

    // The echo run takes its rate from what the server run measured, so it has to come second.
    const load::LoadFigures echo = load::runEchoBaseline(shape, server.messagesInPerSecond);
    ASSERT_EQ(echo.error, "");
    EXPECT_EQ(echo.finished, 500);
    EXPECT_GT(echo.move.samples, 0u);
    EXPECT_GT(echo.messagesInPerSecond, 0);
    EXPECT_GT(echo.serverRssBytes, 0);

    const std::string table = load::sideBySide(shape, server, echo);
    EXPECT_NE(table.find("fivara-server"), std::string::npos);
    EXPECT_NE(table.find("asio echo baseline"), std::string::npos);
}

}  // namespace
