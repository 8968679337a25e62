// Redis going away and coming back under two running game servers: each
// goes on alone meanwhile (a friend on the other server is offline, a chat
// to it not delivered), and all that crosses servers works again once
// Redis is back, with no restart.
#include "ClusterFixture.h"

namespace server::test {
namespace {

using namespace protocol;

class ClusterRedisTest : public ClusterFixture {
  protected:
    ClusterRedisTest() : ClusterFixture(true) {}  // this test stops its Redis
    size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(ClusterRedisTest, ServersGoOnAloneWhileRedisIsAwayAndJoinUpWhenItIsBack) {
    ASSERT_TRUE(redis.owned());
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    ASSERT_TRUE(sees(s1, "s2"));
    TablePlayer& a = player(s1, "device-a");
    TablePlayer& b = player(s2, "device-b");
    befriend(a, b);
    FriendChatMessage m;
    m.senderId = a.userId;
    m.receiverId = b.userId;
    m.text = "are you there";

    redis.kill();
    ASSERT_TRUE(logSays(s1, "going on alone"));
    EXPECT_EQ(stateTold(a, b.userId), kFriendOffline);
    m.sequence = 1;
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, m));
    auto lost = a.waitBody<FriendChatReceipt>(kCmdFriendChatFailed);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->sequence, 1u);

    ASSERT_TRUE(redis.startAgain());
    for (auto* s : {&s1, &s2}) {
        const auto deadline = std::chrono::steady_clock::now() + 8s;
        while (count(s->logText(), ": connected") < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        ASSERT_EQ(count(s->logText(), ": connected"), 2u) << s->logText();
    }
    // b's server tells b's friends again that b is there.
    EXPECT_EQ(stateTold(a, b.userId), kFriendFree);
    m.sequence = 2;
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, m));
    auto got = b.waitBody<FriendChatMessage>(kCmdFriendChat);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sequence, 2u);
    EXPECT_EQ(redisUntil({"SISMEMBER", redis.key("servers"), "s1"}, "1"), "1");
}

}  // namespace
}  // namespace server::test

namespace server::test {
namespace {

// Settings of several servers that cannot work stop the start with a clear word.
TEST(ClusterSettingsTest, ABadRedisAddressOrServerIdStopsTheStart) {
    struct Case {
        const char* redis;
        const char* serverId;
        const char* error;
    };
    for (const Case& c : {Case{"localhost", "", "redis must be host:port"},
                          Case{"127.0.0.1:0", "", "redis must be host:port"},
                          Case{"127.0.0.1:99999", "", "redis must be host:port"},
                          Case{"127.0.0.1:6379", "east west", "server-id must hold no spaces"}}) {
        SCOPED_TRACE(c.redis);
        TempDir dir;
        ServerConfig config = testConfig(dir.path());
        config.redis = c.redis;
        config.serverId = c.serverId;
        RunningServer s(config);
        EXPECT_FALSE(s.started());
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    }
}

}  // namespace
}  // namespace server::test
