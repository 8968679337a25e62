// Friend tables against real loopback sockets: creating one, joining it by
// its code and the refusals, readiness and the start, a game that changes
// no points, the colours of the next game, and leaving between and during
// games.
#include <gtest/gtest.h>

#include "TablePlayer.h"
#include "protocol/FriendTable.h"
#include "protocol/Session.h"

namespace server::test {
namespace {

using protocol::GameOverStruct;

// Room in which these tables are opened. RefusalsSayWhy sends the same requests with room 101 and
// expects a creation to be refused there and a valid code to count as unknown.
constexpr int32_t kFriendRoom = 104;

// Each test gets a fresh server on its own temporary directory, and players who keep their seat
// and desk in step with the server's replies. Most helpers consume exactly the messages their step
// causes, so the next strict read starts clean; a helper that leaves a push unread makes a later
// step fail. A fatal assertion inside a void helper ends that helper, not the test that called it.
class FriendTableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServerConfig c = testConfig(dir.path());
        c.idleTimeoutSeconds = 60;
        server_.emplace(c);
        // A fatal failure here keeps the test body from running, so port() is not reached without
        // a started server.
        ASSERT_TRUE((*server_).started()) << (*server_).error();
    }
    // The first star opens the optional, the second the RunningServer, so this may be called after
    // SetUp has filled server_ and not before.
    uint16_t port() { return (**server_).gamePort(); }

    // Logs in a new player in the friend room. The reference stays good when more players are
    // added, because the vector moves its pointers and not the players. A failed login is recorded
    // with EXPECT, since ASSERT cannot be used in a function that returns a value.
    TablePlayer& player(const std::string& device) {
        players_.push_back(std::make_unique<TablePlayer>(port(), device, kFriendRoom));
        EXPECT_TRUE(players_.back()->loggedIn());
        return *players_.back();
    }

    // Sends the request and leaves the reply unread, so that callers can check for either a
    // success or a refusal. The room is a parameter for the sake of the refusal in room 101.
    bool sendCreate(TablePlayer& p, int32_t roomId = kFriendRoom) {
        protocol::FriendTableCreate create;
        create.gameId = 3;
        create.userId = p.userId;
        create.roomId = roomId;
        return send(*p.peer, protocol::kCmdCreateFriendTable, create);
    }
    // Like sendCreate, it says whether the request was sent and not whether the join worked. The
    // code goes out as given, even when empty.
    bool sendJoin(TablePlayer& p, const std::string& code, int32_t roomId = kFriendRoom) {
        protocol::FriendTableJoin join;
        join.gameId = 3;
        join.userId = p.userId;
        join.roomId = roomId;
        join.code = code;
        return send(*p.peer, protocol::kCmdJoinFriendTable, join);
    }

    // 0xB119 then the creator's own 0x4052 at seat 0; the table's code.
    std::string create(TablePlayer& p) {
        // Failure is reported as an empty code, because ASSERT needs a void function. Callers that
        // go on to use the code should check it or fail in join.
        if (!sendCreate(p)) return "";
        auto desk = p.next<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
        auto own = p.next<protocol::player_info>(protocol::kCmdUserSit);
        if (!desk || !own) return "";
        EXPECT_EQ(desk->roomId, kFriendRoom);
        EXPECT_EQ(desk->ownerId, p.userId);
        EXPECT_EQ(own->userId, p.userId);
        EXPECT_EQ(own->deskId, desk->deskId);
        EXPECT_EQ(own->seat, 0);
        // Later steps depend on these two: join compares the desk and works out the free seat from
        // them, and ready sends the seat.
        p.deskId = desk->deskId;
        p.seat = own->seat;
        return desk->text;
    }

    // The joiner's 0xB11B, 0x4052 (itself), 0x4053 (the other), the other's
    // 0x4052 (the joiner), then 0x4010 to both.
    void join(TablePlayer& joiner, TablePlayer& host, const std::string& code) {
        ASSERT_TRUE(sendJoin(joiner, code));
        auto joined = joiner.next<protocol::FriendDeskJoined>(protocol::kCmdFriendTableJoined);
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->result, 0);
        EXPECT_EQ(joined->desk.text, code);
        EXPECT_EQ(joined->desk.deskId, host.deskId);
        auto own = joiner.next<protocol::player_info>(protocol::kCmdUserSit);
        ASSERT_TRUE(own);
        EXPECT_EQ(own->userId, joiner.userId);
        // The joiner gets whichever seat the host does not have: with the host at 0 this is 1 - 0
        // = 1, and with the host at 1 it is 0.
        EXPECT_EQ(own->seat, 1 - host.seat);
        joiner.deskId = own->deskId;
        joiner.seat = own->seat;
        auto others = joiner.waitFor(protocol::kCmdOtherPlayers);
        ASSERT_TRUE(others);
        ASSERT_EQ(playersOf(*others).size(), 1u);
        EXPECT_EQ(playersOf(*others)[0].userId, host.userId);
        auto sat = host.next<protocol::player_info>(protocol::kCmdUserSit);
        ASSERT_TRUE(sat);
        EXPECT_EQ(sat->userId, joiner.userId);
        // Read for both players, so that neither has this message in front of the readiness
        // messages that follow.
        for (TablePlayer* p : {&joiner, &host}) {
            auto both = p->waitFor(protocol::kCmdPairDone);
            ASSERT_TRUE(both);
            EXPECT_EQ(playersOf(*both).size(), 2u);
        }
    }

    // Says ready, or takes it back with yes = false. Both players are told of it, the sender
    // included, so the caller has one kCmdUserPrepare to read from each of them. The seat must be
    // current, as create, join or the last game start left it.
    bool ready(TablePlayer& p, bool yes) {
        protocol::PrepareRequest r;
        r.userId = p.userId;
        r.seat = p.seat;
        r.ready = yes ? 1 : 0;
        return p.sendTable(protocol::kCmdPrepare, r);
    }
    // Both say ready; both hear both, then the game's start (0x4010, 0x4020,
    // 0x4021 for seat 0). Sets black_ and white_.
    void readyBoth(TablePlayer& a, TablePlayer& b) {
        // The first player's readiness is read by both before the second speaks. Both must be not
        // ready on entry, or this first message would already start the game.
        ASSERT_TRUE(ready(a, true));
        for (TablePlayer* p : {&a, &b}) {
            auto heard = p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare);
            ASSERT_TRUE(heard);
            EXPECT_EQ(heard->userId, a.userId);
            EXPECT_EQ(heard->ready, 1);
        }
        ASSERT_TRUE(ready(b, true));
        for (TablePlayer* p : {&a, &b}) {
            auto heard = p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare);
            ASSERT_TRUE(heard);
            EXPECT_EQ(heard->userId, b.userId);
        }
        // The seats are looked at after the pairing messages, since a new game can change them:
        // the host goes from seat 0 to seat 1 for its second game.
        ASSERT_TRUE(a.readPairing());
        ASSERT_TRUE(b.readPairing());
        // Seat 0 is Black. If a sits at 0 then a is Black and b White; if a sits at 1 it is the
        // other way round.
        black_ = a.seat == 0 ? &a : &b;
        white_ = a.seat == 0 ? &b : &a;
    }

    // Makes one move and reads what both players hear of it: the move, then the call for the next
    // one. After a winning move no such call comes, so `last` skips that read and leaves the
    // game's end for the caller. readyBoth must have set black_ and white_ first.
    void play(TablePlayer& p, int32_t x, int32_t y, bool last = false) {
        ASSERT_TRUE(p.move(x, y));
        for (TablePlayer* each : {black_, white_}) {
            ASSERT_TRUE(each->next<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade));
            if (last) continue;
            ASSERT_TRUE(each->next<protocol::CallMoveStruct>(protocol::kCmdCallMove));
        }
    }
    // Black makes five along y = 7.
    void blackWins() {
        // Four rounds put Black on (0,7) to (3,7) and White on (0,9) to (3,9), so White has four
        // in a row and no win. The ninth move, Black on (4,7), completes the five. These points
        // must be free when this is called.
        for (int32_t x = 0; x < 4; ++x) {
            play(*black_, x, 7);
            play(*white_, x, 9);
        }
        play(*black_, 4, 7, true);
    }

    // Asks the server for the player's records and picks the one for game 3. The result of the
    // send is not checked here: without a reply the list stays empty and the failure below is
    // recorded.
    protocol::user_gamesinfo recordOf(TablePlayer& p) {
        send(*p.peer, protocol::kCmdGetRecords, protocol::UserIdBody{p.userId});
        auto payload = p.waitFor(protocol::kCmdRecords);
        std::vector<protocol::user_gamesinfo> list;
        if (payload) {
            // The span only views the payload's bytes, so the payload has to outlive it. The
            // message head is cut off before the list is decoded.
            std::span<const uint8_t> all(*payload);
            protocol::decodeList(all.subspan(protocol::kHeadBytes), list);
        }
        for (const auto& r : list)
            if (r.gameId == 3) return r;
        // Marks the test as failed even if the default record returned next would satisfy the
        // caller's comparisons.
        ADD_FAILURE() << "no record of game 3";
        return {};
    }
    // True only if the very next message is the confirmation. Pushes still waiting for this player
    // would make it false, so read them before calling.
    bool leave(TablePlayer& p) {
        return send(*p.peer, protocol::kCmdLeaveTable,
                    protocol::RoomAndUserRequest{kFriendRoom, p.userId}) &&
               nextCommand(*p.peer) == protocol::kCmdLeftTable;
    }

    // Members are destroyed in reverse order: first the players with their connections, then the
    // server, and last the directory it works in.
    TempDir dir;
    // Optional because the server is built in SetUp, from a configuration that needs the
    // directory's path.
    std::optional<RunningServer> server_;
    std::vector<std::unique_ptr<TablePlayer>> players_;
    // These point into players_ and own nothing. They hold for one game: the colours swap, so
    // readyBoth has to run again before the next play.
    TablePlayer* black_ = nullptr;
    TablePlayer* white_ = nullptr;
};

TEST_F(FriendTableTest, ACreatedTableIsJoinedByItsCodeAndBothAreSeated) {
    TablePlayer& host = player("device-host");
    TablePlayer& guest = player("device-guest");
    const std::string code = create(host);
    ASSERT_EQ(code.size(), 6u);
    // No character outside the ten digits is found, so the code is made of digits alone.
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    join(guest, host, code);
    EXPECT_EQ(guest.deskId, host.deskId);
    // Seated, neither may open another table.
    ASSERT_TRUE(sendCreate(guest));
    EXPECT_EQ(nextCommand(*guest.peer), protocol::kCmdFriendTableNotCreated);
    // Nor be paired at a public table meanwhile.
    ASSERT_TRUE(send(*guest.peer, protocol::kCmdEnterRoom,
                     protocol::RoomAndUserRequest{101, guest.userId}));
    // Entering the public room is allowed while seated; it is the pairing request after it that
    // must have no effect.
    EXPECT_EQ(nextCommand(*guest.peer), protocol::kCmdRoomEntered);
    ASSERT_TRUE(send(*guest.peer, protocol::kCmdAskPairing,
                     protocol::RoomAndUserRequest{101, guest.userId}));
    // Built without the friend room, unlike those from player(), so that this one can ask for a
    // public pairing.
    players_.push_back(std::make_unique<TablePlayer>(port(), "device-public"));
    TablePlayer& stranger = *players_.back();
    ASSERT_TRUE(stranger.enter() && stranger.askPairing());
    // Had the guest's request been queued, the stranger would now be paired with it and hear so.
    // Silence is the proof that the guest was passed over.
    EXPECT_TRUE(stranger.silentFor(300ms));
    // A second table gets a code of its own.
    TablePlayer& other = player("device-other");
    const std::string second = create(other);
    EXPECT_EQ(second.size(), 6u);
    EXPECT_NE(second, code);
    EXPECT_NE(other.deskId, host.deskId);
}

TEST_F(FriendTableTest, RefusalsSayWhy) {
    TablePlayer& host = player("device-host");
    TablePlayer& guest = player("device-guest");
    TablePlayer& third = player("device-third");
    // Only in the friend-table room.
    ASSERT_TRUE(sendCreate(host, 101));
    EXPECT_EQ(nextCommand(*host.peer), protocol::kCmdFriendTableNotCreated);
    const std::string code = create(host);
    ASSERT_FALSE(code.empty());
    // A code that is sure to differ from the real one: "482913" gives "000000", and a real
    // "000000" gives "000001". With one table open, any other code is unknown.
    const std::string wrong = code == "000000" ? "000001" : "000000";
    struct Case {
        TablePlayer* who;
        std::string code;
        int32_t room;
        uint8_t result;
    };
    // The creator at its own table, an unknown code, a code in another room.
    for (const Case& c :
         {Case{&host, code, kFriendRoom, protocol::FriendDeskRefused::kFull},
          Case{&guest, wrong, kFriendRoom, protocol::FriendDeskRefused::kNoSuchTable},
          Case{&guest, "", kFriendRoom, protocol::FriendDeskRefused::kNoSuchTable},
          Case{&guest, code, 101, protocol::FriendDeskRefused::kNoSuchTable}}) {
        // The creator is told the table is full although one seat is still free, since it already
        // sits there. All four requests must leave the table as it was, which the join after the
        // loop shows.
        ASSERT_TRUE(sendJoin(*c.who, c.code, c.room));
        auto refused = c.who->next<protocol::FriendDeskRefused>(protocol::kCmdFriendTableNotJoined);
        ASSERT_TRUE(refused) << c.code;
        EXPECT_EQ(refused->result, c.result) << c.code;
    }
    join(guest, host, code);
    ASSERT_TRUE(sendJoin(third, code));
    // Both seats are taken now, so the right code in the right room gives kFull and not
    // kNoSuchTable.
    auto full = third.next<protocol::FriendDeskRefused>(protocol::kCmdFriendTableNotJoined);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->result, protocol::FriendDeskRefused::kFull);
}

TEST_F(FriendTableTest, GamesStartWhenBothAreReadyChangeNoPointsAndSwapColours) {
    TablePlayer& host = player("device-host");
    TablePlayer& guest = player("device-guest");
    // The argument create(host) is evaluated before join's body runs, so host's desk and seat are
    // set by the time join compares them.
    join(guest, host, create(host));
    // Ready alone, or ready and then not, starts nothing.
    ASSERT_TRUE(ready(host, true));
    // Both messages go out before anything is read, so each player has two waiting: the first says
    // ready, the second takes it back.
    ASSERT_TRUE(ready(host, false));
    for (TablePlayer* p : {&host, &guest}) {
        ASSERT_TRUE(p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare));
        auto off = p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare);
        ASSERT_TRUE(off);
        EXPECT_EQ(off->ready, 0);
    }
    // The host's withdrawal must have counted: if the server still held it as ready, this message
    // would start the game and break the silence checked below.
    ASSERT_TRUE(ready(guest, true));
    for (TablePlayer* p : {&host, &guest})
        ASSERT_TRUE(p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare));
    EXPECT_TRUE(host.silentFor(300ms));
    // Puts both back to not ready, which readyBoth needs. Otherwise the host's word alone would
    // start the game there.
    ASSERT_TRUE(ready(guest, false));
    for (TablePlayer* p : {&host, &guest})
        ASSERT_TRUE(p->next<protocol::UserPrepare>(protocol::kCmdUserPrepare));

    readyBoth(host, guest);
    EXPECT_EQ(black_, &host) << "the creator plays Black first";
    blackWins();
    for (TablePlayer* p : {black_, white_}) {
        auto over = p->next<GameOverStruct>(protocol::kCmdGameOver);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kOnBoard);
        EXPECT_NE(over->five, 0);
        EXPECT_EQ(over->change[0], 0);
        EXPECT_EQ(over->change[1], 0);
    }
    // No currency push: nothing changed.
    EXPECT_TRUE(host.silentFor(300ms));
    for (TablePlayer* p : {&host, &guest}) {
        // Neither the win nor the loss is recorded, so all four counts add up to 0 for both
        // players.
        auto record = recordOf(*p);
        EXPECT_EQ(record.points, 0);
        EXPECT_EQ(record.wins + record.losses + record.draws + record.escapes, 0);
    }
    // The table stays: the next game has the colours the other way round.
    readyBoth(host, guest);
    EXPECT_EQ(black_, &guest);
    EXPECT_EQ(host.seat, 1);
    // Shows that the server accepts the first move from the guest, and so that the swap holds in
    // play and not just in the seats it reports.
    play(*black_, 7, 7);
}

TEST_F(FriendTableTest, LeavingFreesTheSeatAndTheLastOneClosesTheTable) {
    TablePlayer& host = player("device-host");
    TablePlayer& guest = player("device-guest");
    TablePlayer& third = player("device-third");
    const std::string code = create(host);
    join(guest, host, code);
    // Between games.
    ASSERT_TRUE(leave(guest));
    // The one who stays is told who got up; reading it here also clears the way for the messages
    // of the next join.
    auto up = host.next<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, guest.userId);
    join(third, host, code);
    // During a game: the leaver loses, without points, and the table stays.
    readyBoth(host, third);
    play(*black_, 7, 7);
    // This is the table's first game, as the guest left before one began. So Black is the host and
    // the leaver is the third player, whose id is checked below.
    TablePlayer* stays = black_;
    ASSERT_TRUE(leave(*white_));
    auto over = stays->next<GameOverStruct>(protocol::kCmdGameOver);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->reason, GameOverStruct::kLeft);
    EXPECT_EQ(over->change[0], 0);
    EXPECT_EQ(over->change[1], 0);
    // The end of the game comes first and the freed seat after it, and these strict reads depend
    // on that order.
    up = stays->next<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, third.userId);
    EXPECT_EQ(recordOf(third).escapes, 0);
    // A dropped connection between games frees the seat too.
    join(guest, host, code);
    // Destroys the connection without a leave request. The guest cannot send anything after this.
    guest.peer.reset();
    up = host.waitBody<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, guest.userId);
    // The last one out closes the table: its code is unknown from then on.
    ASSERT_TRUE(leave(host));
    // The third player is still connected, having left its table and not the server, so it can try
    // the old code.
    ASSERT_TRUE(sendJoin(third, code));
    auto gone = third.next<protocol::FriendDeskRefused>(protocol::kCmdFriendTableNotJoined);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->result, protocol::FriendDeskRefused::kNoSuchTable);
}

TEST_F(FriendTableTest, AReturningPlayerHearsOfTheTableInAGameAndIsLetGoBetweenGames) {
    TablePlayer& host = player("device-host");
    TablePlayer& guest = player("device-guest");
    const std::string code = create(host);
    join(guest, host, code);
    // No move is made before the reconnection, so the board is still empty when blackWins plays
    // its fixed points later.
    readyBoth(host, guest);
    // A new login during the game: the friend table, then the game.
    guest.reconnect();
    // The table is announced before the player's state, without being asked for; the player then
    // asks to return.
    auto desk = guest.next<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableInfo);
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->text, code);
    EXPECT_EQ(desk->deskId, host.deskId);
    auto where = guest.next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, protocol::user_state::kPlaying);
    ASSERT_TRUE(
        send(*guest.peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{guest.userId, 3}));
    // The returning player is sent the game's state and the host hears of the return. These are
    // read first so that the strict reads in play start at the first move.
    ASSERT_TRUE(guest.waitFor(protocol::kCmdGameStation));
    ASSERT_TRUE(guest.waitFor(protocol::kCmdPropUse));
    ASSERT_TRUE(host.waitFor(protocol::kCmdPlayerReCome));
    // black_ and white_ are still right, because reconnect gives the same TablePlayer object a new
    // connection.
    blackWins();
    for (TablePlayer* p : {&host, &guest}) ASSERT_TRUE(p->waitFor(protocol::kCmdGameOver));
    // Between games a return is nothing to resume, and the seat is let go.
    ASSERT_TRUE(
        send(*guest.peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{guest.userId, 3}));
    where = guest.waitBody<protocol::user_state>(protocol::kCmdUserState);
    // The reply says kSeated and not kPlaying, yet the seat is given up: the host hears that the
    // guest got up.
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, protocol::user_state::kSeated);
    auto up = host.waitBody<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, guest.userId);
}

}  // namespace
}  // namespace server::test
