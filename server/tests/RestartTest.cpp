// The real fivara-server killed with SIGKILL in the middle of games and
// started again on the same data: the games come back where the players
// saw them (a public game, a house player's, a friend table's), go on to
// their end, and every result is recorded exactly once; on the SQLite file
// and on PostgreSQL alike.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "PostgresProcess.h"
#include "ServerProcess.h"
#include "StoreKinds.h"
#include "TablePlayer.h"
#include "protocol/FriendTable.h"
#include "protocol/Session.h"

namespace server::test {
namespace {

using looptest::ServerProcess;
using protocol::GameOverStruct;

// One number the SQLite file holds, read beside the running server (WAL lets it).
int64_t sqliteScalar(const ServerProcess& server, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string path = (server.dataDir() / "fivara-server.db").string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return -1;
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* s = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        value = sqlite3_column_int64(s, 0);
    else
        ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return value;
}

std::string recordOf(uint32_t userId, const char* column) {
    return std::string("SELECT ") + column +
           " FROM records WHERE game_id = 3 AND user_id = " + std::to_string(userId) + ";";
}

class RestartTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        if (GetParam() != StoreKind::Postgres) return;
        db_.emplace();
        ASSERT_TRUE(db_->ok()) << db_->error();
    }
    // The flags that put the server's store where this test's is.
    std::vector<std::string> withStore(std::vector<std::string> flags) const {
        if (db_)
            flags.insert(flags.end(), {"--store", "postgresql", "--postgres", db_->conninfo(),
                                       "--server-id", "restart"});
        return flags;
    }
    void start(std::vector<std::string> flags, bool journal = true) {
        flags.insert(flags.end(), {"--journal", journal ? "on" : "off"});
        server_.emplace(withStore(std::move(flags)));
        port_ = server_->port("game");
        ASSERT_NE(port_, 0) << server_->logText();
    }
    // SIGKILL, then the server again on the same data directory.
    void killAndRestart() {
        server_->killHard();
        server_->restart();
        port_ = server_->port("game");
        ASSERT_NE(port_, 0) << server_->logText();
    }
    ServerProcess& server() { return *server_; }
    void restartWith(std::vector<std::string> flags) {
        server_->restart(withStore(std::move(flags)));
    }
    // One number the store holds, read beside the running server.
    int64_t scalar(const std::string& sql) {
        if (!db_) return sqliteScalar(*server_, sql);
        const std::string v = db_->value(sql);
        if (v.empty()) ADD_FAILURE() << sql;
        return v.empty() ? -1 : std::stoll(v);
    }

    void pair(int32_t roomId = 101, const std::string& devices = "restart") {
        a_.emplace(port_, devices + "-a", roomId);
        b_.emplace(port_, devices + "-b", roomId);
        ASSERT_TRUE(a_->loggedIn() && b_->loggedIn());
        ASSERT_TRUE(a_->enter() && b_->enter());
        ASSERT_TRUE(a_->askPairing());
        ASSERT_TRUE(b_->askPairing());
        ASSERT_TRUE(a_->readPairing());
        ASSERT_TRUE(b_->readPairing());
        black_ = a_->seat == 0 ? &*a_ : &*b_;
        white_ = a_->seat == 0 ? &*b_ : &*a_;
    }

    // A move both players see echoed, then the next turn unless it ended the game.
    void play(TablePlayer& p, int32_t x, int32_t y, bool last = false) {
        ASSERT_TRUE(p.move(x, y));
        for (TablePlayer* each : {black_, white_}) {
            auto made = each->waitBody<protocol::MoveChessPieceStruct>(protocol::kCmdMoveMade);
            ASSERT_TRUE(made) << "move (" << x << ", " << y << ")";
            EXPECT_EQ(*made, (protocol::MoveChessPieceStruct{p.seat, x, y, p.seat + 1}));
            if (last) continue;
            auto turn = each->next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
            ASSERT_TRUE(turn);
            EXPECT_EQ(turn->seat, 1 - p.seat);
        }
    }

    // A new login on the restarted server hears of the running game (0xC004
    // state 2), asks for it (0xC007) and gets the usual return; the station.
    std::optional<protocol::CallReComeGameInfo> comeBack(TablePlayer& p, bool friendTable = false) {
        p.port = port_;
        uint32_t userId = p.userId;
        p.reconnect();
        EXPECT_EQ(p.userId, userId);
        if (friendTable) {
            auto desk = p.next<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableInfo);
            EXPECT_TRUE(desk);
            if (desk) {
                EXPECT_EQ(desk->deskId, p.deskId);
            }
        }
        auto where = p.next<protocol::user_state>(protocol::kCmdUserState);
        if (!where) return std::nullopt;
        EXPECT_EQ(where->state, protocol::user_state::kPlaying);
        EXPECT_EQ(where->deskId, p.deskId);
        EXPECT_EQ(where->seat, p.seat);
        send(*p.peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{p.userId, 3});
        auto players = p.peer->readPayload();
        if (!players || commandOf(*players) != protocol::kCmdPairDone) return std::nullopt;
        EXPECT_EQ(playersOf(*players).size(), 2u);
        where = p.next<protocol::user_state>(protocol::kCmdUserState);
        if (!where) return std::nullopt;
        EXPECT_EQ(where->state, protocol::user_state::kPlaying);
        auto station = p.next<protocol::CallReComeGameInfo>(protocol::kCmdGameStation);
        auto turn = p.next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
        EXPECT_TRUE(turn);
        if (station && turn) {
            EXPECT_EQ(turn->seat, station->seatToMove);
        }
        return station;
    }

    std::optional<looptest::PostgresDatabase> db_;
    std::optional<ServerProcess> server_;
    uint16_t port_ = 0;
    std::optional<TablePlayer> a_, b_;
    TablePlayer* black_ = nullptr;
    TablePlayer* white_ = nullptr;
};
FIVARA_EVERY_STORE(RestartTest);

TEST_P(RestartTest, AGameKilledMidwayComesBackWhereItWasAndIsRecordedOnce) {
    start({"--no-house-players", "--grace-seconds", "20"});
    pair();
    play(*black_, 0, 7);
    play(*white_, 0, 9);
    play(*black_, 1, 7);
    play(*white_, 1, 9);
    play(*black_, 2, 7);
    play(*white_, 2, 9);
    // A refused take-back still uses one of White's three.
    ASSERT_TRUE(white_->ask(protocol::kCmdPullBack));
    ASSERT_TRUE(black_->waitFor(protocol::kCmdPullBack));
    ASSERT_TRUE(black_->answer(protocol::kCmdPullBackAnswer, false));
    ASSERT_TRUE(white_->waitFor(protocol::kCmdPullBackAnswer));
    ASSERT_TRUE(black_->waitFor(protocol::kCmdPullBackAnswer));
    play(*black_, 3, 7);
    int32_t desk = black_->deskId;

    killAndRestart();
    EXPECT_NE(server().logText().find("1 games restored"), std::string::npos) << server().logText();
    auto seen = comeBack(*black_);
    ASSERT_TRUE(seen);
    auto station = comeBack(*white_);
    ASSERT_TRUE(station);
    for (const auto* s : {&*seen, &*station}) {
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(s->board[x][7], 1) << x;
        for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(s->board[x][9], 2) << x;
        EXPECT_EQ(s->board[3][9], 0);
        EXPECT_EQ(s->seatToMove, 1);
        EXPECT_EQ(s->lastX, 3);
        EXPECT_EQ(s->lastY, 7);
        EXPECT_GE(s->secondsLeft, 1);
    }
    EXPECT_EQ(station->pullBacksLeft, 2);
    EXPECT_EQ(seen->pullBacksLeft, 3);
    ASSERT_TRUE(black_->waitFor(protocol::kCmdPlayerReCome));

    play(*white_, 3, 9);
    play(*black_, 4, 7, true);
    for (TablePlayer* p : {black_, white_}) {
        auto over = p->waitBody<GameOverStruct>(protocol::kCmdGameOver);
        ASSERT_TRUE(over);
        EXPECT_EQ(over->reason, GameOverStruct::kOnBoard);
        EXPECT_EQ(over->change[0], 10);
        EXPECT_EQ(over->change[1], -5);
    }
    EXPECT_EQ(scalar(recordOf(black_->userId, "wins")), 1);
    EXPECT_EQ(scalar(recordOf(black_->userId, "points")), 10);
    EXPECT_EQ(scalar(recordOf(white_->userId, "losses")), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM results WHERE desk_id = " + std::to_string(desk) + ";"),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM journal;"), 0);
}

TEST_P(RestartTest, AResultCommittedJustBeforeTheKillIsNeitherPlayedAgainNorDoubled) {
    start({"--no-house-players"});
    pair();
    for (int32_t x = 0; x < 4; ++x) {
        play(*black_, x, 7);
        play(*white_, x, 9);
    }
    play(*black_, 4, 7, true);
    ASSERT_TRUE(black_->waitFor(protocol::kCmdGameOver));
    int32_t desk = black_->deskId;

    killAndRestart();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM journal;"), 0);
    EXPECT_EQ(scalar(recordOf(black_->userId, "wins")), 1);
    EXPECT_EQ(scalar(recordOf(black_->userId, "points")), 10);
    EXPECT_EQ(scalar(recordOf(white_->userId, "losses")), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM results;"), 1);
    // Nothing to return to, and the next desk is a new one.
    for (TablePlayer* p : {black_, white_}) {
        p->port = port_;
        p->reconnect();
        ASSERT_TRUE(p->loggedIn());
        send(*p->peer, protocol::kCmdReturnToTable, protocol::ReturnRequest{p->userId, 3});
        auto where = p->next<protocol::user_state>(protocol::kCmdUserState);
        ASSERT_TRUE(where);
        EXPECT_EQ(where->state, 0);
    }
    TablePlayer c(port_, "restart-c"), d(port_, "restart-d");
    ASSERT_TRUE(c.enter() && d.enter());
    ASSERT_TRUE(c.askPairing() && d.askPairing());
    ASSERT_TRUE(c.readPairing() && d.readPairing());
    EXPECT_GT(c.deskId, desk);
}

TEST_P(RestartTest, AHousePlayersGameComesBackWithTheHouseAtItsSeat) {
    start({"--house-wait-seconds", "0.1", "--grace-seconds", "20"});
    a_.emplace(port_, "restart-house", 101);
    ASSERT_TRUE(a_->loggedIn() && a_->enter() && a_->askPairing());
    ASSERT_TRUE(a_->readPairing());
    TablePlayer& person = *a_;
    // Play until the house has answered at least once and it is the person's turn.
    int32_t placed = 0;
    auto personsTurn = [&] {
        for (;;) {
            auto turn = person.waitBody<protocol::CallMoveStruct>(protocol::kCmdCallMove, 5000ms);
            if (!turn) return false;
            if (turn->seat == person.seat) return true;
        }
    };
    if (person.seat == 1) {
        ASSERT_TRUE(personsTurn());
    }
    for (int32_t y : {0, 14}) {
        ASSERT_TRUE(person.move(y == 0 ? 0 : 14, y));
        ++placed;
        ASSERT_TRUE(personsTurn());
    }
    killAndRestart();
    auto station = comeBack(person);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->seatToMove, person.seat);
    int32_t stones = 0;
    for (auto& column : station->board)
        for (int32_t cell : column) stones += cell != 0;
    EXPECT_GE(stones, 2 * placed - 1);
    EXPECT_EQ(station->board[0][0], person.seat + 1);
    EXPECT_EQ(station->board[14][14], person.seat + 1);
    // The game goes on: the house answers a move.
    int32_t x = 7, y = 3;
    while (station->board[x][y] != 0) ++x;
    ASSERT_TRUE(person.move(x, y));
    ASSERT_TRUE(person.waitFor(protocol::kCmdMoveMade));
    ASSERT_TRUE(personsTurn());
}

TEST_P(RestartTest, AFriendTablesGameComesBackWithItsTable) {
    constexpr int32_t kFriendRoom = 104;
    start({"--grace-seconds", "20"});
    a_.emplace(port_, "restart-owner", kFriendRoom);
    b_.emplace(port_, "restart-guest", kFriendRoom);
    protocol::FriendTableCreate create;
    create.gameId = 3;
    create.userId = a_->userId;
    create.roomId = kFriendRoom;
    ASSERT_TRUE(send(*a_->peer, protocol::kCmdCreateFriendTable, create));
    auto desk = a_->next<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
    ASSERT_TRUE(desk);
    protocol::FriendTableJoin join;
    join.gameId = 3;
    join.userId = b_->userId;
    join.roomId = kFriendRoom;
    join.code = desk->text;
    ASSERT_TRUE(send(*b_->peer, protocol::kCmdJoinFriendTable, join));
    ASSERT_TRUE(b_->waitFor(protocol::kCmdFriendTableJoined));
    for (TablePlayer* p : {&*a_, &*b_}) {
        p->deskId = desk->deskId;
        ASSERT_TRUE(p->sendTable(protocol::kCmdPrepare, protocol::PrepareRequest{p->userId, 0, 1}));
    }
    for (TablePlayer* p : {&*a_, &*b_}) {
        ASSERT_TRUE(p->waitFor(protocol::kCmdGameStart));
        p->seat = p == &*a_ ? 0 : 1;  // the creator plays Black in the table's first game
    }
    black_ = &*a_;
    white_ = &*b_;
    play(*black_, 7, 7);
    play(*white_, 8, 8);

    killAndRestart();
    auto seen = comeBack(*black_, true);
    ASSERT_TRUE(seen);
    auto station = comeBack(*white_, true);
    ASSERT_TRUE(station);
    EXPECT_EQ(station->board[7][7], 1);
    EXPECT_EQ(station->board[8][8], 2);
    EXPECT_EQ(station->seatToMove, 0);
    play(*black_, 6, 6);
    // The code still finds the table.
    TablePlayer third(port_, "restart-third", kFriendRoom);
    join.userId = third.userId;
    ASSERT_TRUE(send(*third.peer, protocol::kCmdJoinFriendTable, join));
    auto refused = third.next<protocol::FriendDeskRefused>(protocol::kCmdFriendTableNotJoined);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->result, protocol::FriendDeskRefused::kFull);
}

// The journal switched off: a game ends and is recorded by its key as
// with it on, desks still count on past every recorded key, a journal left
// by a run with it on is dropped, and what was running at a kill is gone.
TEST_P(RestartTest, WithTheJournalOffNothingComesBackAndDesksStillCountOn) {
    start({"--no-house-players", "--grace-seconds", "20"}, false);
    pair();
    int32_t recordedDesk = black_->deskId;
    for (int32_t x = 0; x < 4; ++x) {
        play(*black_, x, 7);
        play(*white_, x, 9);
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM journal;"), 0);
    play(*black_, 4, 7, true);
    for (TablePlayer* p : {black_, white_}) ASSERT_TRUE(p->waitFor(protocol::kCmdGameOver));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM results WHERE desk_id = " +
                     std::to_string(recordedDesk) + ";"),
              1);

    // A run with the journal on leaves a running game in it at a kill.
    restartWith({"--no-house-players", "--grace-seconds", "20", "--journal", "on"});
    port_ = server().port("game");
    ASSERT_NE(port_, 0) << server().logText();
    pair(101, "others");  // the loser's points are below the room's now
    EXPECT_GT(black_->deskId, recordedDesk);
    play(*black_, 7, 7);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM journal;"), 1);

    restartWith({"--no-house-players", "--grace-seconds", "20", "--journal", "off"});
    port_ = server().port("game");
    ASSERT_NE(port_, 0) << server().logText();
    EXPECT_NE(server().logText().find("1 journaled games of an earlier run dropped"),
              std::string::npos)
        << server().logText();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM journal;"), 0);
    // Both start from the lobby and are paired anew, on a desk of its own.
    int32_t oldDesk = black_->deskId;
    pair(101, "others");
    EXPECT_GT(black_->deskId, oldDesk);
}

}  // namespace
}  // namespace server::test
