// Invitations into friend tables against real loopback sockets: forwarded
// only from a friend seated at the table named, to an online friend; the
// acceptance told to the inviter when the invitee sits down; one refusal per
// invitation; a failed acceptance reported to the inviter; forgeries dropped.
#include <gtest/gtest.h>

#include "FriendSteps.h"
#include "TablePlayer.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"

namespace server::test {
namespace {

using namespace protocol;

constexpr int32_t kFriendRoom = 104;
constexpr auto kQuiet = 600ms;

class FriendInvitationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServerConfig c = testConfig(dir.path());
        c.idleTimeoutSeconds = 60;
        server_.emplace(c);
        ASSERT_TRUE((*server_).started()) << (*server_).error();
    }
    uint16_t port() { return (**server_).gamePort(); }

    TablePlayer& player(const std::string& device) {
        players_.push_back(std::make_unique<TablePlayer>(port(), device, kFriendRoom));
        EXPECT_TRUE(players_.back()->loggedIn());
        return *players_.back();
    }
    // The creator's table as 0xB119 names it.
    _friend_desk_rsp create(TablePlayer& p) {
        FriendTableCreate create;
        create.gameId = 3;
        create.userId = p.userId;
        create.roomId = kFriendRoom;
        EXPECT_TRUE(send(*p.peer, kCmdCreateFriendTable, create));
        auto desk = p.waitBody<_friend_desk_rsp>(kCmdFriendTableCreated);
        EXPECT_TRUE(desk);
        EXPECT_TRUE(p.waitFor(kCmdUserSit));
        return desk.value_or(_friend_desk_rsp{});
    }
    // With a name of the inviter's own making, which the server does not pass on.
    request_friend_play_game invitation(const TablePlayer& from, const TablePlayer& to,
                                        const _friend_desk_rsp& desk) {
        request_friend_play_game i = server::test::invitation(from, to, desk);
        i.inviterName = "anyone at all";
        return i;
    }
    bool refuse(TablePlayer& invitee, const TablePlayer& inviter) {
        return send(*invitee.peer, kCmdFriendInviteAnswer,
                    FriendInviteAnswer{invitee.userId, "x", inviter.userId, 2});
    }
    std::string nicknameOf(TablePlayer& p) {
        EXPECT_TRUE(send(*p.peer, kCmdFriendSearch,
                         FriendSearchRequest{p.userId, std::to_string(p.userId)}));
        auto found = p.waitFor(kCmdFriendSearchReply);
        std::vector<friend_info> list;
        if (found) decodeList(std::span<const uint8_t>(*found).subspan(kHeadBytes), list);
        return list.empty() ? "" : list[0].nickname;
    }

    TempDir dir;
    std::optional<RunningServer> server_;
    std::vector<std::unique_ptr<TablePlayer>> players_;
};

TEST_F(FriendInvitationTest, AFriendIsInvitedWithTheRealNamesAndHisJoinTellsTheInviter) {
    TablePlayer& a = player("device-a");
    TablePlayer& b = player("device-b");
    befriend(a, b);
    const std::string nameA = nicknameOf(a), nameB = nicknameOf(b);
    const _friend_desk_rsp desk = create(a);
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, desk)));

    auto got = b.waitBody<request_friend_play_game>(kCmdFriendInvite);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->inviterId, a.userId);
    EXPECT_EQ(got->inviterName, nameA);  // the server's, not what the inviter wrote
    EXPECT_EQ(got->inviteeId, b.userId);
    EXPECT_EQ(got->room[1], static_cast<uint32_t>(desk.deskId));
    EXPECT_EQ(got->roomCode, desk.text);

    // The game accepts by joining; it never sends answer 1 itself.
    ASSERT_TRUE(sendJoin(b, got->roomCode));
    ASSERT_TRUE(b.waitFor(kCmdFriendTableJoined));
    auto answer = a.waitBody<FriendInviteAnswer>(kCmdFriendInviteAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->userId, b.userId);
    EXPECT_EQ(answer->nickname, nameB);
    EXPECT_EQ(answer->inviterId, a.userId);
    EXPECT_EQ(answer->answer, 1u);
    // Answered: a refusal after the fact reaches nobody.
    ASSERT_TRUE(refuse(b, a));
    EXPECT_FALSE(a.waitFor(kCmdFriendInviteAnswer, kQuiet));
}

TEST_F(FriendInvitationTest, ARefusalReachesTheInviterOnceAndAnAcceptanceMessageIsIgnored) {
    TablePlayer& a = player("device-a");
    TablePlayer& b = player("device-b");
    befriend(a, b);
    const _friend_desk_rsp desk = create(a);
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, desk)));
    ASSERT_TRUE(b.waitFor(kCmdFriendInvite));

    // Answer 1 from a client proves nothing: only a join accepts.
    ASSERT_TRUE(
        send(*b.peer, kCmdFriendInviteAnswer, FriendInviteAnswer{b.userId, "x", a.userId, 1}));
    ASSERT_TRUE(refuse(b, a));
    ASSERT_TRUE(refuse(b, a));  // the popup's timer and its button both fired
    auto answer = a.waitBody<FriendInviteAnswer>(kCmdFriendInviteAnswer);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->answer, 2u);
    EXPECT_EQ(answer->userId, b.userId);
    EXPECT_FALSE(a.waitFor(kCmdFriendInviteAnswer, kQuiet));
}

TEST_F(FriendInvitationTest, AFailedAcceptanceIsReportedToTheInviterWithItsReason) {
    TablePlayer& a = player("device-a");
    TablePlayer& b = player("device-b");
    TablePlayer& c = player("device-c");
    befriend(a, b);

    // Reason 1: someone else took the seat first.
    _friend_desk_rsp desk = create(a);
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, desk)));
    ASSERT_TRUE(b.waitFor(kCmdFriendInvite));
    ASSERT_TRUE(sendJoin(c, desk.text));
    ASSERT_TRUE(c.waitFor(kCmdFriendTableJoined));
    ASSERT_TRUE(sendJoin(b, desk.text));
    auto refused = b.waitBody<FriendDeskRefused>(kCmdFriendTableNotJoined);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, FriendDeskRefused::kFull);
    auto failed = a.waitBody<FriendInviteResult>(kCmdFriendInviteResult);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->result, 0);
    EXPECT_EQ(failed->reason, 1);

    // Reason 2: the table of the invitation is gone.
    ASSERT_TRUE(send(*c.peer, kCmdLeaveTable, RoomAndUserRequest{kFriendRoom, c.userId}));
    ASSERT_TRUE(a.waitFor(kCmdUserUp));
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, desk)));
    ASSERT_TRUE(b.waitFor(kCmdFriendInvite));
    ASSERT_TRUE(send(*a.peer, kCmdLeaveTable, RoomAndUserRequest{kFriendRoom, a.userId}));
    ASSERT_TRUE(a.waitFor(kCmdLeftTable));
    ASSERT_TRUE(sendJoin(b, desk.text));
    ASSERT_TRUE(b.waitFor(kCmdFriendTableNotJoined));
    failed = a.waitBody<FriendInviteResult>(kCmdFriendInviteResult);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->reason, 2);
}

TEST_F(FriendInvitationTest, ForgedOrPointlessInvitationsAreDropped) {
    TablePlayer& a = player("device-a");
    TablePlayer& b = player("device-b");
    TablePlayer& stranger = player("device-s");
    befriend(a, b);
    // Without a table of one's own nothing goes.
    _friend_desk_rsp none{kFriendRoom, 1, a.userId, "123456"};
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, none)));
    EXPECT_FALSE(b.waitFor(kCmdFriendInvite, kQuiet));

    const _friend_desk_rsp desk = create(a);
    struct Case {
        const char* what;
        std::function<request_friend_play_game()> make;
        TablePlayer* watcher;
    };
    const std::vector<Case> cases = {
        {"to someone who is not a friend", [&] { return invitation(a, stranger, desk); },
         &stranger},
        {"naming another desk",
         [&] {
             auto i = invitation(a, b, desk);
             i.room[1] += 1;
             return i;
         },
         &b},
        {"naming another code",
         [&] {
             auto i = invitation(a, b, desk);
             i.roomCode = desk.text == "000000" ? "000001" : "000000";
             return i;
         },
         &b},
        {"to oneself", [&] { return invitation(a, a, desk); }, &a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, c.make()));
        EXPECT_FALSE(c.watcher->waitFor(kCmdFriendInvite, kQuiet));
    }

    // A stranger's invitation in someone else's name closes its connection.
    ASSERT_TRUE(send(*stranger.peer, kCmdFriendInvite, invitation(a, b, desk)));
    EXPECT_TRUE(stranger.peer->closedWithin(2000ms));
    EXPECT_FALSE(b.waitFor(kCmdFriendInvite, kQuiet));

    // An invitee who is offline gets nothing, now or after logging in.
    b.peer.reset();
    ASSERT_TRUE(a.waitFor(kCmdFriendState));
    ASSERT_TRUE(send(*a.peer, kCmdFriendInvite, invitation(a, b, desk)));
    b.reconnect();
    EXPECT_FALSE(b.waitFor(kCmdFriendInvite, kQuiet));
}

}  // namespace
}  // namespace server::test
