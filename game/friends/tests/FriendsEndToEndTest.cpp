// The friend system end to end: the game and a second guest through a real
// fivara-server.
#include <filesystem>

#include "FriendsFixture.h"

namespace friendstest {
namespace {

TEST_F(FriendsTest, SearchApplyAcceptRemarkAndDeleteReachBothSides) {
    startAndLogIn();
    guestLogsIn();

    ASSERT_TRUE(logic()->requestSearchFriendList(std::to_string(other.id)));
    ASSERT_TRUE(frameUntil([&] { return fr.count("search ok") == 1; }, 5));
    ASSERT_NE(cache()->getSearchFriendInfoByID(other.id), nullptr);
    EXPECT_EQ(cache()->getSearchFriendInfoByID(other.id)->nickname, other.nickname);
    EXPECT_EQ(cache()->getSearchFriendInfoByID(other.id)->state, kFriendFree);
    // The same key again at once is not sent; the nickname is a new key.
    EXPECT_FALSE(logic()->requestSearchFriendList(std::to_string(other.id)));
    ASSERT_TRUE(logic()->requestSearchFriendList(other.nickname));
    ASSERT_TRUE(frameUntil([&] { return fr.count("search ok") == 2; }, 5));
    EXPECT_EQ(cache()->getSearchCount(), 1);

    // Oneself, an unknown user: refused, and the screen hears it.
    ASSERT_TRUE(logic()->sendAddOperate(me));
    ASSERT_TRUE(logic()->sendAddOperate(4000000));
    ASSERT_TRUE(frameUntil([&] { return fr.count("add failed") == 2; }, 5));

    ASSERT_TRUE(logic()->sendAddOperate(other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("add ok") == 1; }, 5));
    // A second application while the first waits is a duplicate.
    ASSERT_TRUE(logic()->sendAddOperate(other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("add failed") == 3; }, 5));
    auto applied = other.peer->takeBody<friend_info>(kCmdFriendApplied);
    ASSERT_TRUE(applied);
    EXPECT_EQ(applied->userId, me);
    EXPECT_FALSE(other.peer->has(kCmdFriendApplied));
    // The guest's application list holds the game.
    other.peer->send(kCmdApplyList, FriendUserRequest{other.id});
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdApplyListReply); }, 5));
    std::vector<friend_info> applications;
    ASSERT_TRUE(decodeList(*other.peer->take(kCmdApplyListReply), applications));
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0].userId, me);

    other.peer->send(kCmdFriendAnswer, FriendApplyAnswer{other.id, me, FriendApplyAnswer::kAccept});
    ASSERT_TRUE(frameUntil([&] { return cache()->checkFriendByID(other.id); }, 5));
    EXPECT_TRUE(other.peer->has(kCmdFriendAnswerDone));
    auto added = other.peer->takeBody<friend_info>(kCmdFriendAdded);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->userId, me);
    EXPECT_EQ(friendState(other.id), kFriendFree);

    ASSERT_TRUE(logic()->requestFriendList());
    ASSERT_TRUE(frameUntil([&] { return fr.count("friends ok") == 1; }, 5));
    EXPECT_EQ(cache()->getFriendCount(), 1);
    // Friends already: another application is refused.
    ASSERT_TRUE(logic()->sendAddOperate(other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("add failed") == 4; }, 5));

    ASSERT_TRUE(logic()->sendChangeBeiZhu("老王", other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("remark ok") == 1; }, 5));
    EXPECT_EQ(cache()->getFriendInfoByID(other.id)->remark, "老王");
    ASSERT_TRUE(logic()->sendChangeBeiZhu("赌博王", other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("remark failed") == 1; }, 5));
    EXPECT_EQ(cache()->getFriendInfoByID(other.id)->remark, "老王");
    // The remark is the owner's alone, and kept by the server.
    cache()->clearFriendList();
    logic()->reset();
    ASSERT_TRUE(logic()->requestFriendList());
    ASSERT_TRUE(frameUntil([&] { return fr.count("friends ok") == 2; }, 5));
    EXPECT_EQ(cache()->getFriendInfoByID(other.id)->remark, "老王");

    // A message stored before the friendship ends; then the file goes.
    guestSays(1, "再见");
    const auto history =
        dir / ("chat_" + std::to_string(me)) / FriendChatFileManager::chatFileName(other.id);
    ASSERT_TRUE(frameUntil([&] { return std::filesystem::exists(history); }, 5));
    ASSERT_TRUE(logic()->sendDeleteOperate(other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("delete ok") == 1; }, 5));
    ASSERT_TRUE(frameUntil([&] { return !cache()->checkFriendByID(other.id); }, 5));
    EXPECT_FALSE(std::filesystem::exists(history));
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(other.id), 0);
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendRemoved); }, 5));
    EXPECT_EQ(other.peer->takeBody<UserIdBody>(kCmdFriendRemoved)->userId, me);
    // No longer friends: a second delete fails, and the screen hears it.
    ASSERT_TRUE(logic()->sendDeleteOperate(other.id));
    ASSERT_TRUE(frameUntil([&] { return fr.count("delete failed") == 1; }, 5));
}

TEST_F(FriendsTest, PresenceFollowsTheFriendsLoginGameAndLogout) {
    startAndLogIn();
    guestLogsIn();
    befriend();
    EXPECT_EQ(friendState(other.id), kFriendFree);

    // The guest plays the house player in the free room, then leaves the table.
    other.peer->send(kCmdEnterRoom, RoomAndUserRequest{101, other.id});
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdRoomEntered); }, 5));
    other.peer->send(kCmdAskPairing, RoomAndUserRequest{101, other.id});
    ASSERT_TRUE(frameUntil([&] { return friendState(other.id) == kFriendInGame; }, 10))
        << server->logText();
    other.peer->send(kCmdLeaveTable, RoomAndUserRequest{101, other.id});
    ASSERT_TRUE(frameUntil([&] { return friendState(other.id) == kFriendFree; }, 5));

    other.peer->close();
    ASSERT_TRUE(frameUntil([&] { return friendState(other.id) == kFriendOffline; }, 5));
    guestLogsIn();
    ASSERT_TRUE(frameUntil([&] { return friendState(other.id) == kFriendFree; }, 5));
    // The guest's list shows the game online.
    other.peer->send(kCmdFriendList, FriendUserRequest{other.id});
    ASSERT_TRUE(frameUntil([&] { return other.peer->has(kCmdFriendListReply); }, 5));
    std::vector<friend_info> friends;
    ASSERT_TRUE(decodeList(*other.peer->take(kCmdFriendListReply), friends));
    ASSERT_EQ(friends.size(), 1u);
    EXPECT_EQ(friends[0].userId, me);
    EXPECT_EQ(friends[0].state, kFriendFree);
}

}  // namespace
}  // namespace friendstest
