// Friends on two game servers through one Redis: applications and their
// answers, presence, chat and receipts all reach a friend held by the other
// server, and a chat to a friend nobody holds is reported not delivered.
#include "ClusterFixture.h"

namespace server::test {
namespace {

using namespace protocol;

class ClusterFriendsTest : public ClusterFixture {};

FriendChatMessage chat(const TablePlayer& from, const TablePlayer& to, uint32_t sequence) {
    FriendChatMessage m;
    m.sequence = sequence;
    m.senderId = from.userId;
    m.receiverId = to.userId;
    m.route1 = 7;
    m.text = "hello from the other server";
    return m;
}

TEST_F(ClusterFriendsTest, FriendsOnTwoServersHearEachOther) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    ASSERT_TRUE(sees(s1, "s2"));
    ASSERT_TRUE(sees(s2, "s1"));
    TablePlayer& a = player(s1, "device-a");
    TablePlayer& b = player(s2, "device-b");

    // Not friends yet: the chat goes nowhere, and s1 now holds a's friend ids.
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, chat(a, b, 1)));
    auto refused = a.waitBody<FriendChatReceipt>(kCmdFriendChatFailed);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->sequence, 1u);

    befriend(a, b);  // the application and the acceptance cross servers

    // Each sees the other online in the friend list.
    ASSERT_TRUE(send(*a.peer, kCmdFriendList, FriendUserRequest{a.userId}));
    auto list = a.waitFor(kCmdFriendListReply);
    ASSERT_TRUE(list);
    std::vector<friend_info> friends;
    decodeList(std::span<const uint8_t>(*list).subspan(kHeadBytes), friends);
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userId, b.userId);
    EXPECT_EQ(friends[0].state, kFriendFree);

    // The friendship made on s2 reached s1's memory: the chat goes through,
    // and the receipt comes back.
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, chat(a, b, 2)));
    auto got = b.waitBody<FriendChatMessage>(kCmdFriendChat);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->senderId, a.userId);
    EXPECT_EQ(got->sequence, 2u);
    EXPECT_EQ(got->text, "hello from the other server");
    FriendChatReceipt receipt;
    receipt.sequence = 2;
    receipt.senderId = a.userId;
    receipt.receiverId = b.userId;
    ASSERT_TRUE(send(*b.peer, kCmdFriendChatReceipt, receipt));
    auto back = a.waitBody<FriendChatReceipt>(kCmdFriendChatReceipt);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sequence, 2u);
    EXPECT_EQ(back->receiverId, b.userId);

    // b leaves: a is told, and a chat to b is not delivered.
    ASSERT_TRUE(send(*b.peer, kCmdLogout, UserIdBody{b.userId}));
    EXPECT_EQ(stateTold(a, b.userId), kFriendOffline);
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, chat(a, b, 3)));
    auto lost = a.waitBody<FriendChatReceipt>(kCmdFriendChatFailed);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->sequence, 3u);

    // b back on s2: a sees b come back. Then b ends the friendship from s2,
    // and s1 forgets it too: a's chat is refused again.
    b.reconnect();
    ASSERT_TRUE(b.loggedIn());
    EXPECT_EQ(stateTold(a, b.userId), kFriendFree);
    ASSERT_TRUE(send(*b.peer, kCmdFriendDelete, FriendPairRequest{b.userId, a.userId}));
    ASSERT_TRUE(b.waitFor(kCmdFriendDeleteDone));
    auto removed = a.waitBody<UserIdBody>(kCmdFriendRemoved);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->userId, b.userId);
    ASSERT_TRUE(send(*a.peer, kCmdFriendChat, chat(a, b, 4)));
    auto again = a.waitBody<FriendChatReceipt>(kCmdFriendChatFailed);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->sequence, 4u);
    EXPECT_FALSE(b.waitFor(kCmdFriendChat, 600ms));
}

}  // namespace
}  // namespace server::test
