// What only the PostgreSQL store has: a connection that the database ends
// (a restart of PostgreSQL, a fail-over) costs the call it happened in and
// nothing more, a row another server holds is waited for as long as the
// busy time-out, two servers writing at once never count a change twice,
// servers starting together migrate once, and a password is never shown;
// and fivara-server on PostgreSQL refuses the one request a lost connection
// meets and keeps its accounts through a restart (its games: RestartTest,
// on both stores).
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <thread>

#include "HallPeer.h"
#include "PostgresProcess.h"
#include "ServerProcess.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "store/PostgresStore.h"

namespace server::test {
namespace {

std::unique_ptr<Store> openOn(const looptest::PostgresDatabase& db, const std::string& serverId,
                              std::string& error) {
    PostgresSettings settings;
    settings.conninfo = db.conninfo();
    return openPostgresStore(settings, serverId, error);
}

TEST(PostgresStoreTest, ALostConnectionFailsItsCallCleanlyAndTheNextCallConnectsAgain) {
    looptest::PostgresDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    std::string error;
    auto store = openOn(db, "east", error);
    ASSERT_TRUE(store) << error;
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest("p", "device-a", fresh);
    auto b = store->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    JournalEntry game;
    game.deskId = 3;
    game.roomId = 101;
    game.players = {a->userId, b->userId};
    ASSERT_TRUE(store->writeJournal({game}, {}));
    std::vector<GameOutcome> outcomes = {{a->userId, GameResult::Win, 10},
                                         {b->userId, GameResult::Loss, -10}};

    // The result's transaction meets the lost connection: nothing of it is kept.
    ASSERT_GE(db.terminateOtherConnections(), 1);
    EXPECT_TRUE(store->recordResult(3, outcomes, -30, {3, 1}).empty());
    // The next call has a connection again, and the statements with it.
    auto record = store->record(a->userId, 3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->wins, 0);
    EXPECT_EQ(store->journal().size(), 1u);
    ASSERT_EQ(store->recordResult(3, outcomes, -30, {3, 1}).size(), 2u);
    EXPECT_TRUE(store->recordResult(3, outcomes, -30, {3, 1}).empty());
    EXPECT_EQ(store->record(a->userId, 3)->wins, 1);
    EXPECT_TRUE(store->journal().empty());

    // A lost connection on a read, and on a login, the same way.
    ASSERT_GE(db.terminateOtherConnections(), 1);
    EXPECT_TRUE(store->friends(a->userId, 3).empty());
    EXPECT_TRUE(store->loginGuest("p", "device-a", fresh).has_value());
    ASSERT_GE(db.terminateOtherConnections(), 1);
    EXPECT_FALSE(store->loginGuest("p", "device-a", fresh).has_value());
    auto again = store->loginGuest("p", "device-a", fresh);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userId, a->userId);
    EXPECT_FALSE(again->created);
}

TEST(PostgresStoreTest, ARowAnotherServerHoldsIsWaitedForTheBusyTimeOutThenTheCallFails) {
    looptest::PostgresDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    PostgresSettings settings;
    settings.conninfo = db.conninfo();
    settings.busyMilliseconds = 300;
    std::string error;
    auto store = openPostgresStore(settings, "east", error);
    ASSERT_TRUE(store) << error;
    auto a = store->loginGuest("p", "device-a", NewAccount{0, 100, 3, "guest"});
    ASSERT_TRUE(a);
    // The time-out holds on a connection made again after a loss too.
    ASSERT_GE(db.terminateOtherConnections(), 1);
    EXPECT_FALSE(store->account(a->userId, 3).has_value());

    // Another server's transaction holds the account (its own purchase).
    PGconn* other = PQconnectdb(db.conninfo().c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    const std::string hold =
        "BEGIN; SELECT 1 FROM accounts WHERE user_id = " + std::to_string(a->userId) +
        " FOR UPDATE;";
    PQclear(PQexec(other, hold.c_str()));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(store->buyProp(a->userId, 3, 1025, 30, 10, 0).result, BuyResult::Failed);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_EQ(store->account(a->userId, 3)->gold, 100);  // reads do not wait
    PQclear(PQexec(other, "ROLLBACK;"));
    PQfinish(other);
    EXPECT_EQ(store->buyProp(a->userId, 3, 1025, 30, 10, 0).result, BuyResult::Bought);
    EXPECT_EQ(store->account(a->userId, 3)->gold, 70);
}

TEST(PostgresStoreTest, ServersStartingTogetherMigrateOnceAndShareOneSalt) {
    looptest::PostgresDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    constexpr int kServers = 4;
    std::unique_ptr<Store> stores[kServers];
    std::string errors[kServers];
    std::vector<std::thread> starting;
    for (int i = 0; i < kServers; ++i)
        starting.emplace_back(
            [&, i] { stores[i] = openOn(db, "s" + std::to_string(i), errors[i]); });
    for (auto& t : starting) t.join();
    for (int i = 0; i < kServers; ++i) ASSERT_TRUE(stores[i]) << errors[i];
    EXPECT_EQ(db.value("SELECT version FROM schema_version;"), std::to_string(kSchemaVersion));
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM schema_version;"), "1");
    // One account for one device, whichever server it logs in on.
    NewAccount fresh{0, 100, 3, "guest"};
    auto first = stores[0]->loginGuest("p", "device", fresh);
    auto second = stores[3]->loginGuest("p", "device", fresh);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->userId, second->userId);
    EXPECT_FALSE(second->created);
}

TEST(PostgresStoreTest, TwoServersWritingAtOnceNeitherCountAChangeTwiceNorSellAPropTwice) {
    looptest::PostgresDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    std::string error;
    auto east = openOn(db, "east", error);
    auto west = openOn(db, "west", error);
    ASSERT_TRUE(east && west) << error;
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = east->loginGuest("p", "device-a", fresh);
    auto b = east->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    // The same two players' results on both servers at once: each one's
    // applied change is its own, whatever the other server committed
    // between its read and its write.
    constexpr int kGames = 40;
    std::vector<int64_t> applied[2];
    auto play = [&](Store& store, int side) {
        for (int i = 1; i <= kGames; ++i) {
            auto out = store.recordResult(
                3, {{a->userId, GameResult::Win, 10}, {b->userId, GameResult::Loss, -10}}, -1000000,
                {i, 1});
            if (out.size() == 2) applied[side].push_back(out[0].applied);
        }
    };
    std::thread onWest(play, std::ref(*west), 1);
    play(*east, 0);
    onWest.join();
    ASSERT_EQ(applied[0].size() + applied[1].size(), 2u * kGames);
    for (const auto& side : applied)
        for (int64_t change : side) EXPECT_EQ(change, 10);
    EXPECT_EQ(east->record(a->userId, 3)->points, 10 * 2 * kGames);
    EXPECT_EQ(west->record(b->userId, 3)->wins, 0);
    EXPECT_EQ(west->record(b->userId, 3)->losses, 2 * kGames);

    // One prop bought from both servers at once is sold once.
    BuyResult results[2];
    std::thread buying([&] { results[1] = west->buyProp(a->userId, 3, 1025, 30, 10, 0).result; });
    results[0] = east->buyProp(a->userId, 3, 1025, 30, 10, 0).result;
    buying.join();
    EXPECT_EQ((results[0] == BuyResult::Bought) + (results[1] == BuyResult::Bought), 1);
    EXPECT_EQ(east->account(a->userId, 3)->gold, 70);
}

TEST(PostgresStoreTest, AnUnreachableDatabaseFailsTheStartAndTheLogShowsNoPassword) {
    PostgresSettings settings;
    settings.conninfo = "host=127.0.0.1 port=1 dbname=fivara user=fivara password=hunter2";
    settings.password = "correct-horse";
    settings.busyMilliseconds = 500;
    std::string error;
    EXPECT_FALSE(openPostgresStore(settings, "east", error));
    EXPECT_NE(error.find("port=1"), std::string::npos) << error;
    EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
    EXPECT_EQ(error.find("correct-horse"), std::string::npos) << error;
    EXPECT_EQ(describeConninfo(settings.conninfo),
              "host=127.0.0.1 port=1 dbname=fivara user=fivara");
    EXPECT_EQ(describeConninfo("postgresql://fivara:hunter2@db.example:5433/fivara"),
              "host=db.example port=5433 dbname=fivara user=fivara");
}

// ---- fivara-server itself on PostgreSQL ---------------------------------------

TEST(PostgresServerTest, ALostConnectionRefusesOneRequestAndTheAccountSurvivesARestart) {
    looptest::PostgresDatabase db;
    ASSERT_TRUE(db.ok()) << db.error();
    looptest::ServerProcess server(
        {"--store", "postgresql", "--postgres", db.conninfo(), "--server-id", "east"});
    uint16_t port = server.port("game");
    ASSERT_NE(port, 0) << server.logText();
    EXPECT_NE(server.logText().find("postgresql host=127.0.0.1"), std::string::npos)
        << server.logText();

    uint32_t userId = 0;
    {
        TestPeer peer(port);
        auto me = logIn(peer, "pg-e2e-device");
        ASSERT_TRUE(me.has_value());
        userId = me->userId;
        // The database ends the server's connection: the request that meets
        // it is refused, and the next one is served on a new connection.
        ASSERT_GE(db.terminateOtherConnections(), 1);
        ASSERT_TRUE(send(peer, protocol::kCmdChangeNickname,
                         protocol::NicknameChange{userId, "Steadfast"}));
        EXPECT_EQ(nextCommand(peer), protocol::kCmdNicknameRefused);
        ASSERT_TRUE(send(peer, protocol::kCmdChangeNickname,
                         protocol::NicknameChange{userId, "Steadfast"}));
        EXPECT_EQ(nextCommand(peer), protocol::kCmdNicknameChanged);
    }
    server.restart();
    port = server.port("game");
    ASSERT_NE(port, 0) << server.logText();
    TestPeer peer(port);
    auto back = logIn(peer, "pg-e2e-device");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->userId, userId);
    EXPECT_EQ(std::string(back->nickname), "Steadfast");
}

}  // namespace
}  // namespace server::test
