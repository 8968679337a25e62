// The gateway of several game servers: a new connection goes to the live
// server with the fewest players, and a server that has gone (SIGKILL, so
// it said nothing) is no longer handed out once its key runs out.
#include "ClusterFixture.h"

namespace server::test {
namespace {

class ClusterGatewayTest : public ClusterFixture {};

TEST_F(ClusterGatewayTest, HandsOutTheLeastLoadedLiveServerAndDropsADeadOne) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    auto& gateway = gatewayOnly();
    ASSERT_TRUE(sees(gateway, "s1"));
    ASSERT_TRUE(sees(gateway, "s2"));
    const uint16_t port1 = s1.port("game"), port2 = s2.port("game");

    // Three players on s1, registered within a second, seen by the gateway
    // within another.
    player(s1, "device-1");
    player(s1, "device-2");
    player(s1, "device-3");
    ASSERT_EQ(redisUntil({"HGET", redis.key("server:s1"), "load"}, "3"), "3");
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(handedOut(gateway), port2);
    EXPECT_EQ(handedOut(gateway), port2);  // counted since: 2 against 3

    s2.killHard();
    ASSERT_TRUE(sees(gateway, "s2", "is gone"));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(handedOut(gateway), port1);
    EXPECT_EQ(redis.command({"SISMEMBER", redis.key("servers"), "s2"}).value_or(""), "0");

    // None left: a gateway of its own hands out nothing rather than a dead server.
    s1.killHard();
    ASSERT_TRUE(sees(gateway, "s1", "is gone"));
    EXPECT_EQ(handedOut(gateway), 0);
}

}  // namespace
}  // namespace server::test
