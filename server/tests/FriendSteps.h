#pragma once
// Steps the friend tests take for players in raw protocol, on one server or
// across several: two players made friends, a join by a friend table's code,
// an invitation to a friend table.
#include <gtest/gtest.h>

#include <string>

#include "TablePlayer.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"

namespace server::test {

// `a` asks, `b` says yes, and both are told.
inline void befriend(TablePlayer& a, TablePlayer& b) {
    using namespace protocol;
    ASSERT_TRUE(send(*a.peer, kCmdFriendAdd, FriendPairRequest{a.userId, b.userId}));
    ASSERT_TRUE(a.waitFor(kCmdFriendAddDone));
    ASSERT_TRUE(b.waitFor(kCmdFriendApplied));
    ASSERT_TRUE(send(*b.peer, kCmdFriendAnswer, FriendApplyAnswer{b.userId, a.userId, 1}));
    ASSERT_TRUE(b.waitFor(kCmdFriendAdded));
    ASSERT_TRUE(a.waitFor(kCmdFriendAdded));
}

// 0xB11A: `p` asks for the table with this code in its own (friend) room.
inline bool sendJoin(TablePlayer& p, const std::string& code) {
    protocol::FriendTableJoin join;
    join.gameId = 3;
    join.userId = p.userId;
    join.roomId = p.roomId;
    join.code = code;
    return send(*p.peer, protocol::kCmdJoinFriendTable, join);
}

// An invitation from `from` to `to` into `desk`, as the game fills it in
// from its cached table.
inline protocol::request_friend_play_game invitation(const TablePlayer& from,
                                                     const TablePlayer& to,
                                                     const protocol::_friend_desk_rsp& desk) {
    protocol::request_friend_play_game i;
    i.inviterId = from.userId;
    i.inviteeId = to.userId;
    i.room[0] = static_cast<uint32_t>(desk.roomId);
    i.room[1] = static_cast<uint32_t>(desk.deskId);
    i.room[2] = desk.ownerId;
    i.roomCode = desk.text;
    return i;
}

}  // namespace server::test
