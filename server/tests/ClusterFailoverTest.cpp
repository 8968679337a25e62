// Players when game servers come and go: the same account logging in on a
// second server takes over and the first server closes its connection; a
// server killed outright takes its players with it, their friends elsewhere
// are told, and the players come back through the gateway on another server;
// a server stopped in order takes itself out of Redis at once.
#include "ClusterFixture.h"

namespace server::test {
namespace {

using namespace protocol;

class ClusterFailoverTest : public ClusterFixture {};

TEST_F(ClusterFailoverTest, ALoginOnASecondServerTakesTheAccountOver) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    ASSERT_TRUE(sees(s2, "s1"));
    TablePlayer& friendOnS1 = player(s1, "device-friend");
    TablePlayer& first = player(s1, "device-same");
    befriend(friendOnS1, first);

    TablePlayer& second = player(s2, "device-same");
    ASSERT_EQ(second.userId, first.userId);
    EXPECT_TRUE(first.peer->closedWithin(3000ms));
    ASSERT_TRUE(logSays(s1, "logged in on another server"));

    // Online still, now on s2: the friend's chat reaches the new connection,
    // and no "offline" was told on the way.
    FriendChatMessage m;
    m.sequence = 9;
    m.senderId = friendOnS1.userId;
    m.receiverId = second.userId;
    m.text = "still there?";
    ASSERT_TRUE(send(*friendOnS1.peer, kCmdFriendChat, m));
    auto got = second.waitBody<FriendChatMessage>(kCmdFriendChat);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sequence, 9u);
    EXPECT_EQ(redisUntil({"HGET", redis.key("presence"), std::to_string(second.userId)}, "s2 1"),
              "s2 1");
    auto told = friendOnS1.waitBody<_st_friend_state>(kCmdFriendState, 800ms);
    if (told) {
        EXPECT_NE(told->state, kFriendOffline);
    }
}

TEST_F(ClusterFailoverTest, AKilledServersPlayersGoAndComeBackElsewhere) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    auto& gateway = gatewayOnly();
    ASSERT_TRUE(sees(s1, "s2"));
    ASSERT_TRUE(sees(gateway, "s1"));
    ASSERT_TRUE(sees(gateway, "s2"));
    TablePlayer& stays = player(s1, "device-stays");
    TablePlayer& moves = player(s2, "device-moves");
    befriend(stays, moves);

    s2.killHard();
    EXPECT_EQ(stateTold(stays, moves.userId, 8000ms), kFriendOffline);
    EXPECT_FALSE(
        redisUntil({"HGET", redis.key("presence"), std::to_string(moves.userId)}, std::nullopt));

    // Back through the gateway, which knows s2 is gone.
    ASSERT_TRUE(sees(gateway, "s2", "is gone"));
    const uint16_t port = handedOut(gateway);
    ASSERT_EQ(port, s1.port("game"));
    moves.port = port;
    moves.reconnect();
    ASSERT_TRUE(moves.loggedIn());
    EXPECT_EQ(stateTold(stays, moves.userId), kFriendFree);
}

TEST_F(ClusterFailoverTest, AServerStoppedInOrderTakesItselfOutAtOnce) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    ASSERT_TRUE(sees(s1, "s2"));
    TablePlayer& stays = player(s1, "device-stays");
    TablePlayer& leaves = player(s2, "device-leaves");
    befriend(stays, leaves);

    ::kill(s2.pid(), SIGTERM);
    ASSERT_EQ(s2.waitExit(5000ms), 0);
    // Told before the key could have run out.
    EXPECT_EQ(stateTold(stays, leaves.userId, 1500ms), kFriendOffline);
    EXPECT_EQ(redis.command({"EXISTS", redis.key("server:s2")}), "0");
    EXPECT_EQ(redis.command({"SISMEMBER", redis.key("servers"), "s2"}), "0");
    EXPECT_FALSE(redis.command({"HGET", redis.key("presence"), std::to_string(leaves.userId)}));
}

TEST_F(ClusterFailoverTest, AServerThatStalledPastItsKeyJoinsAgain) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    ASSERT_TRUE(sees(s1, "s2"));
    TablePlayer& watching = player(s1, "device-watching");
    TablePlayer& stalled = player(s2, "device-stalled");
    befriend(watching, stalled);

    // s2 stops (its connections to Redis stay open) until its key has run
    // out and s1 has taken it out; once going again, it puts itself back.
    ::kill(s2.pid(), SIGSTOP);
    EXPECT_EQ(stateTold(watching, stalled.userId, 8000ms), kFriendOffline);
    ::kill(s2.pid(), SIGCONT);
    EXPECT_EQ(stateTold(watching, stalled.userId), kFriendFree);
    ASSERT_TRUE(logSays(s2, "joining again"));
    EXPECT_EQ(redisUntil({"HGET", redis.key("presence"), std::to_string(stalled.userId)}, "s2 1"),
              "s2 1");
}

}  // namespace
}  // namespace server::test
