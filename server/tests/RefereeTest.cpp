// The referee against real loopback sockets: pairing and the order of its
// messages, games to a five, refused moves, the clocks, take-backs, draws,
// giving up, leaving, dropping out and coming back, points and records, and
// the house player.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <thread>

#include "TablePlayer.h"
#include "protocol/Session.h"
#include "protocol/Store.h"

namespace server::test {
namespace {

using protocol::GameOverStruct;

class RefereeTest : public ::testing::Test {
  protected:
    void start(const std::function<void(ServerConfig&)>& tweak = {}) {
        ServerConfig c = testConfig(dir.path());
        c.idleTimeoutSeconds = 60;
        c.housePlayers = false;
        if (tweak) tweak(c);
        server_.emplace(c);
        ASSERT_TRUE((*server_).started()) << (*server_).error();
    }
    uint16_t port() { return (**server_).gamePort(); }

    // Sets a user's points behind the server's back, as an operator would.
    void setPoints(uint32_t userId, int64_t points) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() + "/fivara-server.db").c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        std::string sql = "UPDATE records SET points = " + std::to_string(points) +
                          " WHERE user_id = " + std::to_string(userId) + " AND game_id = 3;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Two players paired in room 101; black_ and white_ by their seats.
    void pair() {
        a_.emplace(port(), "device-a");
        b_.emplace(port(), "device-b");
        ASSERT_TRUE(a_->loggedIn() && b_->loggedIn());
        ASSERT_TRUE(a_->enter() && b_->enter());
        ASSERT_TRUE(a_->askPairing());
        ASSERT_TRUE(b_->askPairing());
        ASSERT_TRUE(a_->readPairing());
        ASSERT_TRUE(b_->readPairing());
        ASSERT_NE(a_->seat, b_->seat);
        black_ = a_->seat == 0 ? &*a_ : &*b_;
        white_ = a_->seat == 0 ? &*b_ : &*a_;
    }

    // A move both players see echoed, then the next turn (or nothing after
    // the last move of a game).
    void play(TablePlayer& p, int32_t x, int32_t y, bool last = false) {
        ASSERT_TRUE(p.move(x, y));
        for (TablePlayer* each : {black_, white_}) {
            auto made = each->next<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
            ASSERT_TRUE(made) << "move (" << x << ", " << y << ")";
            EXPECT_EQ(*made, (protocol::MoveChessPieceStruct{p.seat, x, y, p.seat + 1}));
            if (last) continue;
            auto turn = each->next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
            ASSERT_TRUE(turn);
            EXPECT_EQ(turn->seat, 1 - p.seat);
        }
    }

    // Eight stones, no line: round 5 begins, Black to move.
    void playFourRounds() {
        const int32_t xs[] = {0, 2, 4, 6};
        for (int32_t x : xs) {
            play(*black_, x, 0);
            play(*white_, x, 14);
        }
    }

    std::optional<GameOverStruct> overFor(TablePlayer& p) {
        return p.waitBody<GameOverStruct>(protocol::kCmdGameOver, 5000ms);
    }

    protocol::user_gamesinfo recordOf(TablePlayer& p) {
        send(*p.peer, protocol::kCmdGetRecords, protocol::UserIdBody{p.userId});
        auto payload = p.waitFor(protocol::kCmdRecords);
        std::vector<protocol::user_gamesinfo> list;
        if (payload) {
            std::span<const uint8_t> all(*payload);
            protocol::decodeList(all.subspan(protocol::kHeadBytes), list);
        }
        for (const auto& r : list)
            if (r.gameId == 3) return r;
        ADD_FAILURE() << "no record of game 3";
        return {};
    }

    TempDir dir;
    std::optional<RunningServer> server_;
    std::optional<TablePlayer> a_, b_;
    TablePlayer* black_ = nullptr;
    TablePlayer* white_ = nullptr;
};

TEST_F(RefereeTest, PairsTwoPlayersWithBothRecordsThenStartsWithBlack) {
    start();
    pair();
    for (TablePlayer* p : {black_, white_}) {
        ASSERT_EQ(p->players.size(), 2u);
        EXPECT_EQ(p->players[0].seat, 0);
        EXPECT_EQ(p->players[1].seat, 1);
        EXPECT_EQ(p->players[0].userId, black_->userId);
        EXPECT_EQ(p->players[1].userId, white_->userId);
        EXPECT_EQ(p->players[0].deskId, p->players[1].deskId);
        EXPECT_FALSE(p->players[0].nickname.empty());
    }
    EXPECT_EQ(black_->deskId, white_->deskId);
    // A second request while seated changes nothing.
    ASSERT_TRUE(black_->askPairing());
    EXPECT_TRUE(black_->silentFor(300ms));
}

TEST_F(RefereeTest, AFiveWinsAndThePointsAndRecordsAreCommittedFirst) {
    start();
    pair();
    for (int32_t x = 0; x < 4; ++x) {
        play(*black_, x, 7);
        play(*white_, x, 9);
    }
    play(*black_, 4, 7, true);
    for (TablePlayer* p : {black_, white_}) {
        auto over = p->next<GameOverStruct>(protocol::kCmdGameOver);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kOnBoard);
        EXPECT_NE(over->five, 0);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(over->fiveX[i], i);
            EXPECT_EQ(over->fiveY[i], 7);
        }
        EXPECT_EQ(over->change[0], 10);
        // The loser starts at 0 and the floor is -30: the full loss.
        EXPECT_EQ(over->change[1], -5);
        auto amounts = p->next<protocol::CurrencyUpdate>(protocol::kCmdCurrencyPush);
        ASSERT_TRUE(amounts);
        EXPECT_EQ(amounts->points, p == black_ ? 10 : -5);
    }
    auto won = recordOf(*black_);
    EXPECT_EQ(won.points, 10);
    EXPECT_EQ(won.wins, 1);
    auto lost = recordOf(*white_);
    EXPECT_EQ(lost.points, -5);
    EXPECT_EQ(lost.losses, 1);
    // The table is gone: a move now is answered by nothing.
    ASSERT_TRUE(white_->move(10, 10));
    EXPECT_TRUE(white_->silentFor(300ms));
}

TEST_F(RefereeTest, RefusedMovesGetTheTruePositionAndLeaveTheGameUnharmed) {
    start();
    pair();
    auto refusedFor = [](TablePlayer& p) {
        return p.next<protocol::CallReComeGameInfo>(protocol::kCmdGameStation);
    };
    // Out of turn.
    ASSERT_TRUE(white_->move(7, 7));
    auto state = refusedFor(*white_);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->board[7][7], 0);
    EXPECT_EQ(state->seatToMove, 0);
    EXPECT_EQ(state->lastX, -1);
    play(*black_, 7, 7);
    // Occupied.
    ASSERT_TRUE(white_->move(7, 7));
    state = refusedFor(*white_);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->board[7][7], 1);
    EXPECT_EQ(state->seatToMove, 1);
    EXPECT_EQ(state->lastX, 7);
    EXPECT_EQ(state->lastY, 7);
    EXPECT_EQ(state->pullBacksLeft, 3);
    EXPECT_EQ(state->drawsLeft, 3);
    // Off the board, the wrong stone, someone else's seat.
    ASSERT_TRUE(white_->move(15, 3));
    EXPECT_TRUE(refusedFor(*white_));
    ASSERT_TRUE(white_->sendTable(protocol::kCmdMove, protocol::MoveChessPieceStruct{1, 3, 3, 1}));
    EXPECT_TRUE(refusedFor(*white_));
    ASSERT_TRUE(white_->sendTable(protocol::kCmdMove, protocol::MoveChessPieceStruct{0, 3, 3, 1}));
    EXPECT_TRUE(refusedFor(*white_));
    // A forged routing prefix: another desk, another user.
    for (protocol::RoutingPrefix forged :
         {protocol::RoutingPrefix{white_->roomId, white_->deskId + 1, white_->userId},
          protocol::RoutingPrefix{white_->roomId, white_->deskId, black_->userId}}) {
        ASSERT_TRUE(white_->sendTableAs(protocol::kCmdMove, forged,
                                        protocol::MoveChessPieceStruct{1, 3, 3, 2}));
        EXPECT_TRUE(refusedFor(*white_));
    }
    // Black heard nothing of it; the game goes on.
    EXPECT_TRUE(black_->silentFor(200ms));
    play(*white_, 3, 3);
    play(*black_, 8, 8);
}

TEST_F(RefereeTest, TheClockRunningOutLosesTheGame) {
    start([](ServerConfig& c) { c.turnSeconds = 1; });
    pair();
    play(*black_, 7, 7);
    for (TablePlayer* p : {black_, white_}) {
        auto over = overFor(*p);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kTimeOut);
        EXPECT_EQ(over->change[0], 10);
        EXPECT_EQ(over->change[1], -5);
    }
}

// Each move gives the next seat a whole turn, however long the game has run:
// four moves 600 ms apart outlast the first turn's second, and only the seat
// that then stops moving runs out.
TEST_F(RefereeTest, EachMoveGivesTheNextSeatAWholeTurn) {
    start([](ServerConfig& c) { c.turnSeconds = 1; });
    pair();
    for (int32_t x = 0; x < 4; ++x) {
        std::this_thread::sleep_for(600ms);
        play(x % 2 == 0 ? *black_ : *white_, x, 0);
    }
    for (TablePlayer* p : {black_, white_}) {
        auto over = overFor(*p);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kTimeOut);
        EXPECT_EQ(over->change[0], -5);  // Black, to move, ran out
        EXPECT_EQ(over->change[1], 10);
    }
}

TEST_F(RefereeTest, TakeBacksAgreedRefusedAndUnanswered) {
    start([](ServerConfig& c) { c.answerSeconds = 1; });
    pair();
    play(*black_, 7, 7);
    // Only the one who just moved may ask.
    ASSERT_TRUE(white_->ask(protocol::kCmdPullBack));
    EXPECT_TRUE(black_->silentFor(200ms));

    auto asked = [&] {
        ASSERT_TRUE(black_->ask(protocol::kCmdPullBack));
        for (TablePlayer* p : {black_, white_}) {
            auto r = p->next<protocol::RequestPullBack>(protocol::kCmdPullBack);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->seat, 0);
        }
    };
    // Refused.
    asked();
    ASSERT_TRUE(black_->ask(protocol::kCmdPullBack));  // again before the answer: ignored
    ASSERT_TRUE(white_->answer(protocol::kCmdPullBackAnswer, false));
    for (TablePlayer* p : {black_, white_}) {
        auto r = p->next<protocol::RequestPullBackResult>(protocol::kCmdPullBackAnswer);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->seat, 1);
        EXPECT_EQ(r->agreed, 0);
    }
    // Agreed: the stone goes and the turn comes back to Black.
    asked();
    ASSERT_TRUE(white_->answer(protocol::kCmdPullBackAnswer, true));
    for (TablePlayer* p : {black_, white_}) {
        auto r = p->next<protocol::RequestPullBackResult>(protocol::kCmdPullBackAnswer);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->agreed, 1);
        EXPECT_EQ(r->x, 7);
        EXPECT_EQ(r->y, 7);
        EXPECT_EQ(r->previousX, -1);
        EXPECT_EQ(r->previousY, -1);
        auto turn = p->next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
        ASSERT_TRUE(turn);
        EXPECT_EQ(turn->seat, 0);
    }
    play(*black_, 6, 6);
    // Unanswered: refused when the answer time runs out.
    asked();
    for (TablePlayer* p : {black_, white_}) {
        auto r = p->next<protocol::RequestPullBackResult>(protocol::kCmdPullBackAnswer);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->agreed, 0);
    }
    // Three were asked: a fourth is ignored.
    ASSERT_TRUE(black_->ask(protocol::kCmdPullBack));
    EXPECT_TRUE(white_->silentFor(300ms));
    play(*white_, 8, 8);
}

TEST_F(RefereeTest, ADrawOfferFromRoundFiveAgreedEndsLevel) {
    start();
    pair();
    // Too early.
    ASSERT_TRUE(black_->ask(protocol::kCmdDraw));
    EXPECT_TRUE(white_->silentFor(200ms));
    playFourRounds();
    // Not on one's own turn.
    ASSERT_TRUE(white_->ask(protocol::kCmdDraw));
    EXPECT_TRUE(black_->silentFor(200ms));
    ASSERT_TRUE(black_->ask(protocol::kCmdDraw));
    for (TablePlayer* p : {black_, white_})
        ASSERT_TRUE(p->next<protocol::RequestPullBack>(protocol::kCmdDraw));
    ASSERT_TRUE(white_->answer(protocol::kCmdDrawAnswer, true));
    for (TablePlayer* p : {black_, white_}) {
        auto r = p->next<protocol::RequestPullBackResult>(protocol::kCmdDrawAnswer);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->agreed, 1);
        auto over = p->next<GameOverStruct>(protocol::kCmdGameOver);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kOnBoard);
        EXPECT_EQ(over->five, 0);
        EXPECT_EQ(over->change[0], 0);
        EXPECT_EQ(over->change[1], 0);
    }
    EXPECT_EQ(recordOf(*black_).draws, 1);
}

TEST_F(RefereeTest, GivingUpFromRoundFiveLoses) {
    start();
    pair();
    ASSERT_TRUE(white_->ask(protocol::kCmdGiveUp));  // round 1: ignored
    EXPECT_TRUE(black_->silentFor(200ms));
    playFourRounds();
    ASSERT_TRUE(white_->ask(protocol::kCmdGiveUp));  // any turn
    for (TablePlayer* p : {black_, white_}) {
        auto over = overFor(*p);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kGaveUp);
        EXPECT_EQ(over->change[0], 10);
        EXPECT_EQ(over->change[1], -5);
    }
}

TEST_F(RefereeTest, LeavingMidGameLosesDoubleAndTheOtherHearsOfIt) {
    start();
    pair();
    play(*black_, 7, 7);
    ASSERT_TRUE(send(*white_->peer, protocol::kCmdLeaveTable,
                     protocol::RoomAndUserRequest{white_->roomId, white_->userId}));
    EXPECT_EQ(nextCommand(*white_->peer), protocol::kCmdLeftTable);
    auto over = black_->next<GameOverStruct>(protocol::kCmdGameOver);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->reason, GameOverStruct::kLeft);
    EXPECT_EQ(over->change[0], 10);
    EXPECT_EQ(over->change[1], -10);
    EXPECT_TRUE(black_->next<protocol::CurrencyUpdate>(protocol::kCmdCurrencyPush));
    auto up = black_->next<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, white_->userId);
    auto amounts = white_->waitBody<protocol::CurrencyUpdate>(protocol::kCmdCurrencyPush);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->points, -10);
    auto record = recordOf(*white_);
    EXPECT_EQ(record.escapes, 1);
    EXPECT_EQ(record.points, -10);
}

TEST_F(RefereeTest, ADroppedPlayerReturnsWithinTheGraceAndTheGameGoesOn) {
    start([](ServerConfig& c) {
        c.graceSeconds = 5;
        c.turnSeconds = 1.5;
    });
    pair();
    play(*black_, 7, 7);
    uint32_t whiteId = white_->userId;
    white_->peer.reset();  // the connection drops while White is to move
    auto cut = black_->next<protocol::player_cut>(protocol::kCmdPlayerCut);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->userId, whiteId);
    // White's clock waits: no time-out while White is away.
    std::this_thread::sleep_for(2000ms);
    white_->reconnect();
    ASSERT_EQ(white_->userId, whiteId);
    auto where = white_->next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, protocol::user_state::kPlaying);
    // Not back at the table before asking for it.
    ASSERT_TRUE(white_->move(8, 8));
    EXPECT_TRUE(black_->silentFor(200ms));
    ASSERT_TRUE(
        send(*white_->peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{whiteId, 3}));
    auto players = white_->peer->readPayload();
    ASSERT_TRUE(players);
    ASSERT_EQ(commandOf(*players), protocol::kCmdPairDone);
    EXPECT_EQ(playersOf(*players).size(), 2u);
    where = white_->next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, protocol::user_state::kPlaying);
    EXPECT_EQ(where->seat, 1);
    EXPECT_EQ(where->deskId, white_->deskId);
    auto state = white_->next<protocol::CallReComeGameInfo>(protocol::kCmdGameStation);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->board[7][7], 1);
    EXPECT_EQ(state->seatToMove, 1);
    EXPECT_GE(state->secondsLeft, 1);
    auto turn = white_->next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->seat, 1);
    auto skin = white_->next<protocol::PropUseInfo>(protocol::kCmdPropUse);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->userId, black_->userId);
    auto back = black_->next<protocol::player_cut>(protocol::kCmdPlayerReCome);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->userId, whiteId);
    play(*white_, 8, 8);
}

TEST_F(RefereeTest, ALoginFromAnotherConnectionTakesTheSeatOver) {
    start();
    pair();
    play(*black_, 7, 7);
    // The old connection still looks alive to the server (a lost network).
    auto old = std::move(white_->peer);
    white_->reconnect();
    EXPECT_TRUE(old->closedWithin(2000ms));
    auto where = white_->next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, protocol::user_state::kPlaying);
    ASSERT_TRUE(send(*white_->peer, protocol::kCmdReturnToTable,
                     protocol::ReturnRequest{white_->userId, 3}));
    auto state = white_->waitBody<protocol::CallReComeGameInfo>(protocol::kCmdGameStation);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->board[7][7], 1);
    ASSERT_TRUE(white_->waitFor(protocol::kCmdPropUse));
    ASSERT_TRUE(black_->next<protocol::player_cut>(protocol::kCmdPlayerCut));
    ASSERT_TRUE(black_->next<protocol::player_cut>(protocol::kCmdPlayerReCome));
    play(*white_, 8, 8);
}

TEST_F(RefereeTest, APlayerWhoStaysAwayLosesAsIfLeaving) {
    start([](ServerConfig& c) { c.graceSeconds = 0.5; });
    pair();
    play(*black_, 7, 7);
    uint32_t whiteId = white_->userId;
    white_->peer.reset();
    ASSERT_TRUE(black_->next<protocol::player_cut>(protocol::kCmdPlayerCut));
    auto over = overFor(*black_);
    ASSERT_TRUE(over);
    EXPECT_EQ(over->reason, GameOverStruct::kLeft);
    EXPECT_EQ(over->change[1], -10);
    auto up = black_->waitBody<protocol::UserIdBody>(protocol::kCmdUserUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->userId, whiteId);
    // Back too late: at no table.
    white_->reconnect();
    ASSERT_TRUE(
        send(*white_->peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{whiteId, 3}));
    auto where = white_->next<protocol::user_state>(protocol::kCmdUserState);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->state, 0);
    EXPECT_EQ(recordOf(*white_).escapes, 1);
}

TEST_F(RefereeTest, QuickChatIsRelayedAtMostOncePerInterval) {
    start();
    pair();
    ASSERT_TRUE(white_->sendTable(protocol::kCmdChat, protocol::GameChatStruct{4, 0}));
    ASSERT_TRUE(white_->sendTable(protocol::kCmdChat, protocol::GameChatStruct{5, 1}));
    auto heard = black_->next<protocol::GameChatStruct>(protocol::kCmdChat);
    ASSERT_TRUE(heard);
    EXPECT_EQ(*heard, (protocol::GameChatStruct{4, 1}));  // the sender's true seat
    EXPECT_TRUE(black_->silentFor(300ms));                // the second came too soon
}

TEST_F(RefereeTest, ABoardSkinIsRelayedOnlyWhenOwned) {
    start();
    pair();
    ASSERT_TRUE(
        black_->sendTable(protocol::kCmdPropUse, protocol::PropUseInfo{black_->userId, 0, 3}));
    auto skin = white_->next<protocol::PropUseInfo>(protocol::kCmdPropUse);
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->userId, black_->userId);
    EXPECT_EQ(skin->boardSkin, 0);  // not bought
    EXPECT_TRUE(black_->silentFor(200ms));
}

TEST_F(RefereeTest, AHousePlayerAnswersALonePlayer) {
    start([](ServerConfig& c) {
        c.housePlayers = true;
        c.houseWaitSeconds = 0.2;
    });
    a_.emplace(port(), "device-alone");
    ASSERT_TRUE(a_->enter());
    ASSERT_TRUE(a_->askPairing());
    ASSERT_TRUE(a_->readPairing());
    const protocol::player_info& house = a_->players[1 - a_->seat];
    EXPECT_NE(house.userId, a_->userId);
    EXPECT_NE(house.nickname.find("\xE7\x94\xB5\xE8\x84\x91"), std::string::npos);  // 电脑
    if (a_->seat == 1) {
        auto first = a_->next<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->seat, 0);
        ASSERT_TRUE(a_->next<protocol::CallMoveStruct>(protocol::kCmdCallMove));
    }
    // Whatever the board, one free corner point is left for us.
    ASSERT_TRUE(a_->move(0, 14));
    auto mine = a_->next<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->seat, a_->seat);
    ASSERT_TRUE(a_->next<protocol::CallMoveStruct>(protocol::kCmdCallMove));
    auto reply = a_->next<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->seat, 1 - a_->seat);
}

TEST_F(RefereeTest, AHousePlayerPlaysAGameToTheEndAndOnlyThePersonIsRecorded) {
    start([](ServerConfig& c) {
        c.housePlayers = true;
        c.houseWaitSeconds = 0.1;
    });
    a_.emplace(port(), "device-alone");
    ASSERT_TRUE(a_->enter());
    ASSERT_TRUE(a_->askPairing());
    ASSERT_TRUE(a_->readPairing());
    // The person scatters stones along the edges; the house makes its five.
    bool taken[15][15] = {};
    std::optional<GameOverStruct> over;
    int32_t toMove = 0;
    auto until = std::chrono::steady_clock::now() + 60s;
    while (!over && std::chrono::steady_clock::now() < until) {
        if (toMove == a_->seat) {
            int32_t x = 0, y = 0;
            for (int32_t i = 0; i < 60 && taken[x][y]; ++i) {
                x = (i * 4) % 15;
                y = (i / 4) % 2 == 0 ? 0 : 14;
            }
            ASSERT_TRUE(a_->move(x, y));
            toMove = -1;
        }
        auto payload = a_->peer->readPayload(5000ms);
        ASSERT_TRUE(payload);
        std::span<const uint8_t> body = std::span<const uint8_t>(*payload).subspan(4);
        uint16_t command = commandOf(*payload);
        if (command == protocol::kCmdMoveMade) {
            protocol::MoveChessPieceStruct m;
            ASSERT_TRUE(protocol::decodeBody(body, m));
            taken[m.x][m.y] = true;
        } else if (command == protocol::kCmdCallMove) {
            protocol::CallMoveStruct turn;
            ASSERT_TRUE(protocol::decodeBody(body, turn));
            toMove = turn.seat;
        } else if (command == protocol::kCmdGameOver) {
            over.emplace();
            ASSERT_TRUE(protocol::decodeBody(body, *over));
        } else {
            FAIL() << "unexpected 0x" << std::hex << command;
        }
    }
    ASSERT_TRUE(over);
    EXPECT_EQ(over->reason, GameOverStruct::kOnBoard);
    EXPECT_NE(over->five, 0);
    EXPECT_EQ(over->change[a_->seat], -5);
    auto amounts = a_->next<protocol::CurrencyUpdate>(protocol::kCmdCurrencyPush);
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->points, -5);
    EXPECT_EQ(recordOf(*a_).losses, 1);
}

TEST_F(RefereeTest, PairingNeedsTheRoomsMinimumStill) {
    start([](ServerConfig& c) {
        c.housePlayers = true;
        c.houseWaitSeconds = 0.1;
    });
    a_.emplace(port(), "device-rich", 102);  // 200 points to enter
    setPoints(a_->userId, 200);
    ASSERT_TRUE(a_->enter());
    setPoints(a_->userId, 150);
    ASSERT_TRUE(a_->askPairing());
    EXPECT_TRUE(a_->silentFor(500ms));
    setPoints(a_->userId, 250);
    ASSERT_TRUE(a_->askPairing());
    EXPECT_TRUE(a_->readPairing());
}

TEST_F(RefereeTest, WithoutHousePlayersALonePlayerWaits) {
    start([](ServerConfig& c) { c.houseWaitSeconds = 0.1; });
    a_.emplace(port(), "device-alone");
    ASSERT_TRUE(a_->enter());
    ASSERT_TRUE(a_->askPairing());
    EXPECT_TRUE(a_->silentFor(500ms));
}

}  // namespace
}  // namespace server::test
