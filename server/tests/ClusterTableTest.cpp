// A friend table lives on the server that made it. A friend on another
// server is invited through Redis, may refuse from there (an invitation
// goes when its invitee logs out there), and when joining
// by the code there is told the table is elsewhere (0xB11C result 3); the
// gateway names the table's server, the friend logs in there and they play.
#include "ClusterFixture.h"
#include "protocol/FriendTable.h"

namespace server::test {
namespace {

using namespace protocol;

class ClusterTableTest : public ClusterFixture {
  protected:
    bool ready(TablePlayer& p) {
        PrepareRequest r;
        r.userId = p.userId;
        r.seat = p.seat;
        r.ready = 1;
        return p.sendTable(kCmdPrepare, r);
    }
};

TEST_F(ClusterTableTest, AFriendOnAnotherServerIsInvitedSentToTheTablesServerAndPlays) {
    auto& s1 = gameServer("s1");
    auto& s2 = gameServer("s2");
    auto& gateway = gatewayOnly();
    ASSERT_TRUE(sees(s2, "s1"));
    ASSERT_TRUE(sees(s1, "s2"));
    ASSERT_TRUE(sees(gateway, "s1"));
    TablePlayer& host = player(s1, "device-host");
    TablePlayer& guest = player(s2, "device-guest");
    befriend(host, guest);

    // A table's code is claimed among the servers while the table lives.
    ASSERT_TRUE(send(*host.peer, kCmdCreateFriendTable, FriendTableCreate{3, host.userId, kFriendRoom}));
    auto first = host.waitBody<_friend_desk_rsp>(kCmdFriendTableCreated);
    ASSERT_TRUE(first);
    EXPECT_EQ(redis.command({"GET", redis.key("table:" + first->text)}), "s1");
    ASSERT_TRUE(send(*host.peer, kCmdLeaveTable, RoomAndUserRequest{kFriendRoom, host.userId}));
    ASSERT_TRUE(host.waitFor(kCmdLeftTable));
    EXPECT_FALSE(redisUntil({"GET", redis.key("table:" + first->text)}, std::nullopt));

    ASSERT_TRUE(send(*host.peer, kCmdCreateFriendTable, FriendTableCreate{3, host.userId, kFriendRoom}));
    auto desk = host.waitBody<_friend_desk_rsp>(kCmdFriendTableCreated);
    ASSERT_TRUE(desk);
    auto sat = host.waitBody<player_info>(kCmdUserSit);
    ASSERT_TRUE(sat);
    host.deskId = desk->deskId;
    host.seat = sat->seat;
    EXPECT_EQ(redis.command({"GET", redis.key("table:" + desk->text)}), "s1");

    // Invited from s1, refused from s2: the refusal reaches the inviter once.
    ASSERT_TRUE(send(*host.peer, kCmdFriendInvite, invitation(host, guest, *desk)));
    auto invited = guest.waitBody<request_friend_play_game>(kCmdFriendInvite);
    ASSERT_TRUE(invited);
    EXPECT_EQ(invited->roomCode, desk->text);
    ASSERT_TRUE(send(*guest.peer, kCmdFriendInviteAnswer,
                     FriendInviteAnswer{guest.userId, "x", host.userId, 2}));
    auto refused = host.waitBody<FriendInviteAnswer>(kCmdFriendInviteAnswer);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->userId, guest.userId);
    EXPECT_EQ(refused->answer, 2u);

    // Invited again, and the guest logs out on s2: the invitation kept on s1
    // goes, so a refusal after the guest is back reaches nobody.
    ASSERT_TRUE(send(*host.peer, kCmdFriendInvite, invitation(host, guest, *desk)));
    ASSERT_TRUE(guest.waitFor(kCmdFriendInvite));
    ASSERT_TRUE(send(*guest.peer, kCmdLogout, UserIdBody{guest.userId}));
    EXPECT_EQ(stateTold(host, guest.userId), kFriendOffline);
    guest.reconnect();
    ASSERT_TRUE(guest.loggedIn());
    EXPECT_EQ(stateTold(host, guest.userId), kFriendFree);
    ASSERT_TRUE(send(*guest.peer, kCmdFriendInviteAnswer,
                     FriendInviteAnswer{guest.userId, "x", host.userId, 2}));
    EXPECT_FALSE(host.waitFor(kCmdFriendInviteAnswer, 800ms));
    EXPECT_TRUE(logSays(s1, "elsewhere of no invitation dropped"));

    // Invited again and accepted: the join on s2 is told the table is elsewhere.
    ASSERT_TRUE(send(*host.peer, kCmdFriendInvite, invitation(host, guest, *desk)));
    ASSERT_TRUE(guest.waitFor(kCmdFriendInvite));
    ASSERT_TRUE(sendJoin(guest, desk->text));
    auto elsewhere = guest.waitBody<FriendDeskRefused>(kCmdFriendTableNotJoined);
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->result, FriendDeskRefused::kElsewhere);
    // A code no server holds is no table at all.
    ASSERT_TRUE(sendJoin(guest, desk->text == "000000" ? "000001" : "000000"));
    auto none = guest.waitBody<FriendDeskRefused>(kCmdFriendTableNotJoined);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->result, FriendDeskRefused::kNoSuchTable);

    // The gateway names s1; the guest logs in there (s2 lets go) and joins.
    const uint16_t port = tableServer(gateway, desk->text);
    ASSERT_EQ(port, s1.port("game"));
    EXPECT_EQ(tableServer(gateway, "999999" == desk->text ? "999998" : "999999"), 0);
    guest.port = port;
    auto old = std::move(guest.peer);
    guest.reconnect();
    ASSERT_TRUE(guest.loggedIn());
    EXPECT_TRUE(old->closedWithin(3000ms));
    ASSERT_TRUE(sendJoin(guest, desk->text));
    auto joined = guest.waitBody<FriendDeskJoined>(kCmdFriendTableJoined);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->desk.deskId, desk->deskId);
    auto own = guest.waitBody<player_info>(kCmdUserSit);
    ASSERT_TRUE(own);
    guest.deskId = own->deskId;
    guest.seat = own->seat;
    auto accepted = host.waitBody<FriendInviteAnswer>(kCmdFriendInviteAnswer);
    ASSERT_TRUE(accepted);
    EXPECT_EQ(accepted->answer, 1u);

    // They play: both ready, the game starts, Black's move reaches both.
    ASSERT_TRUE(ready(host));
    ASSERT_TRUE(ready(guest));
    for (TablePlayer* p : {&host, &guest}) ASSERT_TRUE(p->waitFor(kCmdGameStart)) << p->device;
    TablePlayer& black = host.seat == 0 ? host : guest;
    ASSERT_TRUE(black.move(7, 7));
    for (TablePlayer* p : {&host, &guest}) {
        auto move = p->waitBody<MoveChessPieceStruct>(kCmdMoveMade);
        ASSERT_TRUE(move) << p->device;
        EXPECT_EQ(move->x, 7);
    }
}

}  // namespace
}  // namespace server::test
