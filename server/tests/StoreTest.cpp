// The stores: migration from an older schema keeps what it held, a schema
// from a newer server is refused untouched, games and results are recorded
// once, and several game servers on one database keep their own journals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "StoreKinds.h"
#include "TestPeer.h"
#include "store/SqliteStore.h"
#include "store/Store.h"

namespace server::test {
namespace {

// Works over a connection of its own that is closed before it returns, and creates the file when
// there is none. The ASSERT leaves only this helper: a file that won't open fails the test, but
// the caller's next lines still run.
void run(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by sqlite3_exec and owned by the caller; after a success it is
    // still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

int userVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &s, nullptr);
    int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return v;
}

TEST(StoreTest, VersionOneFileIsMigratedAndKeepsItsFlags) {
    TempDir dir;
    std::string path = dir.path() + "/fivara-server.db";
    // The schema as the first server wrote it, with a device already in it.
    run(path,
        "CREATE TABLE registrations (flag INTEGER PRIMARY KEY AUTOINCREMENT,"
        " game_number INTEGER NOT NULL, device_id TEXT NOT NULL,"
        " UNIQUE (game_number, device_id));"
        "INSERT INTO registrations (flag, game_number, device_id) VALUES (41, 22, 'old-device');"
        "PRAGMA user_version = 1;");
    std::string error;
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    // The old device must get its old flag back, and new flags count on from the highest in the
    // file: 41 is kept, so the next one is 42.
    EXPECT_EQ(store->registerDevice(22, "old-device"), 41);
    EXPECT_EQ(store->registerDevice(22, "new-device"), 42);
    store.reset();
    EXPECT_EQ(userVersion(path), kSchemaVersion);
}

TEST(StoreTest, VersionTwoFileGainsAccountsAndKeepsItsRegistrations) {
    TempDir dir;
    std::string path = dir.path() + "/fivara-server.db";
    // The schema of the server before accounts, with a registration in it.
    run(path,
        "CREATE TABLE registrations (flag INTEGER PRIMARY KEY AUTOINCREMENT,"
        " game_number INTEGER NOT NULL, device_id TEXT NOT NULL,"
        " registered_at INTEGER NOT NULL DEFAULT 0, last_seen INTEGER NOT NULL DEFAULT 0,"
        " UNIQUE (game_number, device_id));"
        "INSERT INTO registrations (flag, game_number, device_id) VALUES (7, 22, 'old-device');"
        "PRAGMA user_version = 2;");
    std::string error;
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->registerDevice(22, "old-device"), 7);
    // The values an account begins with: 100 is the gold, 3 the game that gets a record, and
    // "guest" the start of the nickname, as the checks below show.
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest("pkg", "old-device", fresh);
    ASSERT_TRUE(a);
    // A registration is not an account, so a device known since version 2 still gets a new one.
    // The first id is 10001, and the nickname is the prefix with that id behind it.
    EXPECT_TRUE(a->created);
    EXPECT_EQ(a->userId, 10001u);
    EXPECT_EQ(a->nickname, "guest10001");
    EXPECT_EQ(a->gold, 100);
    auto records = store->records(a->userId);
    // The login itself makes the record of game 3; no game has been played yet.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].gameId, 3);
    // The salt survives a reopen: the same device finds the same account.
    store.reset();
    // The old store is reset before this line because an assignment alone would open the second
    // store first and only then close the first, which is not what a restart does.
    store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    auto again = store->loginGuest("pkg", "old-device", fresh);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->created);
    EXPECT_EQ(again->userId, a->userId);
    store.reset();
    EXPECT_EQ(userVersion(path), kSchemaVersion);
}

TEST(StoreTest, FreshFileIsCreatedAtTheCurrentVersionInWalMode) {
    TempDir dir;
    std::string path = dir.path() + "/fivara-server.db";
    std::string error;
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->registerDevice(22, "d"), 1);
    EXPECT_EQ(userVersion(path), kSchemaVersion);
    sqlite3* db = nullptr;
    // WAL mode is stored in the database file, so a second connection that never asked for it
    // reports it too.
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "wal");
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(StoreTest, AVersionFiveFilesGamesAndKeysStayWithTheServerThatHasNoName) {
    TempDir dir;
    std::string path = dir.path() + "/fivara-server.db";
    std::string error;
    {
        // This store only creates the current schema; the inner scope closes it before the SQL
        // below replaces four of its tables with their version 5 form. The tables not named there
        // stay as they are now.
        auto store = openSqliteStore(path, error);
        ASSERT_TRUE(store) << error;
    }
    // Back to the tables of version 5, with a running game, a recorded
    // result and the desk counter in them.
    run(path,
        "DROP TABLE journal; DROP TABLE result_players; DROP TABLE results; DROP TABLE counters;"
        "CREATE TABLE journal (desk_id INTEGER PRIMARY KEY, room_id INTEGER NOT NULL,"
        " game_number INTEGER NOT NULL, player0 INTEGER NOT NULL, player1 INTEGER NOT NULL,"
        " house_seat INTEGER NOT NULL, friend_game INTEGER NOT NULL, friend_code TEXT NOT NULL,"
        " friend_owner INTEGER NOT NULL, moves BLOB NOT NULL, seat_to_move INTEGER NOT NULL,"
        " round INTEGER NOT NULL, clock_left_ms INTEGER NOT NULL, pull_backs0 INTEGER NOT NULL,"
        " pull_backs1 INTEGER NOT NULL, draws0 INTEGER NOT NULL, draws1 INTEGER NOT NULL);"
        "CREATE TABLE results (desk_id INTEGER NOT NULL, game_number INTEGER NOT NULL,"
        " recorded_at INTEGER NOT NULL, PRIMARY KEY (desk_id, game_number));"
        "CREATE TABLE result_players (desk_id INTEGER NOT NULL, game_number INTEGER NOT NULL,"
        " user_id INTEGER NOT NULL, result INTEGER NOT NULL, applied INTEGER NOT NULL,"
        " PRIMARY KEY (desk_id, game_number, user_id));"
        "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
        "INSERT INTO journal VALUES (12, 101, 1, 10001, 10002, -1, 0, '', 0, x'0707', 1, 1,"
        " 9000, 3, 3, 3, 3);"
        "INSERT INTO results VALUES (5, 1, 0);"
        "INSERT INTO result_players VALUES (5, 1, 10001, 0, 10);"
        "INSERT INTO counters VALUES ('last-desk', 12);"
        "PRAGMA user_version = 5;");
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(userVersion(path), kSchemaVersion);
    // The migrated row belongs to the server with the empty id, which is what openSqliteStore uses
    // when no id is given, as here.
    auto rows = store->journal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].deskId, 12);
    // The blob holds two bytes for a move, x and then y, so x'0707' reads back as the one move (7,
    // 7).
    EXPECT_EQ(rows[0].moves, (std::vector<std::array<int8_t, 2>>{{7, 7}}));
    EXPECT_EQ(store->lastDeskId(), 12);
    auto a = store->loginGuest("p", "device-a", NewAccount{0, 100, 3, "guest"});
    ASSERT_TRUE(a);
    // The key {5, 1} names desk 5, game 1, which the old file already holds as recorded. It must
    // still count after the migration, so a valid outcome records nothing and the list comes back
    // empty.
    EXPECT_TRUE(store->recordResult(3, {{a->userId, GameResult::Win, 10}}, -30, {5, 1}).empty());
    // A server given a name has none of them.
    auto named = openSqliteStore(path, error, 5000, "east");
    // Both stores are now open on the same file and differ only in their server id, so whatever
    // the named one failed to filter would show up here.
    ASSERT_TRUE(named) << error;
    EXPECT_TRUE(named->journal().empty());
    // A server with no desks yet starts from 0, although the unnamed server's counter in the same
    // file stands at 12.
    EXPECT_EQ(named->lastDeskId(), 0);
}

// Needs no members of its own: StoreFixture opens the store, with the empty server id, before each
// test. The separate class gives these tests a suite name to instantiate over both kinds.
class EveryStore : public StoreFixture {};
FIVARA_EVERY_STORE(EveryStore);

TEST_P(EveryStore, AFreshSchemaHasTheCurrentVersionAndANewerOneIsRefusedAndLeftAlone) {
    EXPECT_EQ(store->registerDevice(22, "d"), 1);
    // Registering a device again finds its row: the flag stays 1 and doesn't move on to 2.
    EXPECT_EQ(store->registerDevice(22, "d"), 1);
    EXPECT_EQ(place->schemaVersion(), kSchemaVersion);
    // The version is compared when a store opens, so the first store is closed before the number
    // is changed under it.
    store.reset();
    ASSERT_TRUE(place->setSchemaVersion(99));
    std::string error;
    EXPECT_FALSE(place->open(error));
    // The text is checked as well, since a null store alone could come from any failure to open.
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    // Still 99: the refused open must not write its own lower version over the newer one.
    EXPECT_EQ(place->schemaVersion(), 99);
}

TEST_P(EveryStore, APeersBytesThatAreNotUtf8StillNameItsDeviceAndAccount) {
    // The bytes ff and fe never occur in UTF-8, and c3 needs a continuation byte where "(" stands.
    // PostgreSQL refuses text that is invalid in its encoding while SQLite stores it unchecked, so
    // this case can differ between the kinds. The character after each escape is not a hex digit;
    // one that was would be read as part of the escape.
    const std::string device = "\xff\xfe-device", package = "org.\xc3(";
    const int32_t flag = store->registerDevice(22, device);
    EXPECT_GT(flag, 0);
    // Not failing is not enough: the same bytes must lead to the same row each time, or a device
    // would get a new flag with every visit.
    EXPECT_EQ(store->registerDevice(22, device), flag);
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest(package, device, fresh);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->created);
    auto again = store->loginGuest(package, device, fresh);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->userId, a->userId);
    EXPECT_FALSE(again->created);
}

TEST_P(EveryStore, AGameIsRecordedForBothPlayersAndPointsStopAtTheFloor) {
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest("p", "device-a", fresh);
    auto b = store->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    // Escapes of 20 from 0: -20, then -30 (only 10 applied), then no lower.
    const int64_t expected[] = {-20, -10, 0};
    for (int64_t applied : expected) {
        auto out = store->recordGame(
            3, {{a->userId, GameResult::Escape, -20}, {b->userId, GameResult::Win, 20}}, -30);
        // One entry comes back for each outcome, in the order given, so out[0] is the player who
        // escaped. The next line reads what was really taken off: -20 from 0, -10 from -20, and 0
        // once the points stand at -30.
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].applied, applied);
        EXPECT_EQ(out[1].applied, 20);
        // The account returned with an outcome already carries the new points, the same as the
        // record beside it.
        EXPECT_EQ(out[0].account.points, out[0].record.points);
    }
    auto ra = store->record(a->userId, 3);
    auto rb = store->record(b->userId, 3);
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->points, -30);
    // The third escape took no points but is still counted, and escapes are kept apart from
    // losses.
    EXPECT_EQ(ra->escapes, 3);
    EXPECT_EQ(ra->losses, 0);
    EXPECT_EQ(rb->points, 60);
    EXPECT_EQ(rb->wins, 3);
    // A gain is never held back by the floor.
    auto up = store->recordGame(3, {{a->userId, GameResult::Draw, 5}}, -30);
    ASSERT_EQ(up.size(), 1u);
    // From -30 the full 5 is applied, which gives -25.
    EXPECT_EQ(up[0].applied, 5);
    EXPECT_EQ(up[0].record.draws, 1);
}

TEST_P(EveryStore, TheJournalKeepsGamesAndAResultWithItsKeyIsRecordedOnceAndEndsItsGame) {
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest("p", "device-a", fresh);
    auto b = store->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    // gameNumber and houseSeat keep their defaults here, and the test leans on both: the key {7,
    // 1} further down names this game, and houseSeat must read back as -1.
    JournalEntry game;
    game.deskId = 7;
    game.roomId = 101;
    game.players = {a->userId, b->userId};
    game.moves = {{7, 7}, {8, 8}, {0, 14}};
    game.seatToMove = 1;
    game.round = 2;
    game.clockLeftMs = 12345;
    game.pullBacksLeft = {3, 2};
    game.drawsLeft = {1, 3};
    JournalEntry other = game;
    other.deskId = 9;
    other.friendGame = true;
    // The leading zero matters: a code kept as a number would come back as 12345.
    other.friendCode = "012345";
    other.friendOwner = b->userId;
    other.gameNumber = 4;
    other.moves.clear();  // a game that has just begun
    // The first list holds rows to write, the second the keys of games that have ended. One call
    // can carry several desks.
    ASSERT_TRUE(store->writeJournal({game, other}, {}));
    game.moves.push_back({14, 0});  // a row is replaced by its desk's next write
    game.seatToMove = 0;
    ASSERT_TRUE(store->writeJournal({game}, {}));
    store.reset();  // what a restart finds
    store = reopen();
    ASSERT_TRUE(store);
    auto rows = store->journal();
    // Rows come back in ascending desk order, desk 7 and then desk 9, and the indexes below depend
    // on it.
    ASSERT_EQ(rows.size(), 2u);
    // Four moves, with (14, 0) last: the second write of desk 7 replaced its row and added none.
    EXPECT_EQ(rows[0].moves, game.moves);
    EXPECT_EQ(rows[0].seatToMove, 0);
    EXPECT_EQ(rows[0].clockLeftMs, 12345);
    EXPECT_EQ(rows[0].pullBacksLeft, game.pullBacksLeft);
    EXPECT_EQ(rows[0].drawsLeft, game.drawsLeft);
    EXPECT_EQ(rows[0].players, game.players);
    EXPECT_EQ(rows[0].houseSeat, -1);
    EXPECT_TRUE(rows[1].friendGame);
    EXPECT_EQ(rows[1].friendCode, "012345");
    EXPECT_EQ(rows[1].friendOwner, b->userId);
    EXPECT_EQ(rows[1].gameNumber, 4);
    EXPECT_TRUE(rows[1].moves.empty());
    // Desk 7 was written last, but the count keeps the highest desk, not the latest.
    EXPECT_EQ(store->lastDeskId(), 9);

    // The result leaves the journal in its own transaction; its key never twice.
    std::vector<GameOutcome> outcomes = {{a->userId, GameResult::Win, 10},
                                         {b->userId, GameResult::Loss, -5}};
    // The key is the desk and the number of the game on it. With it the result is recorded and the
    // row of desk 7 leaves the journal in one step, so a kill can't fall between the two and bring
    // back a finished game.
    auto first = store->recordResult(3, outcomes, -30, ResultKey{7, 1});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].record.wins, 1);
    // An empty list is the answer for a key already recorded. The totals below therefore stay at
    // one win and 10 points, not two and 20.
    EXPECT_TRUE(store->recordResult(3, outcomes, -30, ResultKey{7, 1}).empty());
    EXPECT_EQ(store->record(a->userId, 3)->wins, 1);
    EXPECT_EQ(store->record(a->userId, 3)->points, 10);
    EXPECT_EQ(store->record(b->userId, 3)->losses, 1);
    rows = store->journal();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].deskId, 9);
    // Another game of the same desk has a key of its own.
    EXPECT_EQ(store->recordResult(3, outcomes, -30, ResultKey{7, 2}).size(), 2u);
    ASSERT_TRUE(store->writeJournal({}, {ResultKey{9, 3}}));  // another game: the row stays
    EXPECT_EQ(store->journal().size(), 1u);
    // The row of desk 9 holds game number 4, so this key matches where {9, 3} did not. A key given
    // this way only removes the row and records no result.
    ASSERT_TRUE(store->writeJournal({}, {ResultKey{9, 4}}));
    EXPECT_TRUE(store->journal().empty());
    EXPECT_EQ(store->lastDeskId(), 9);  // desks count on from the highest ever
}

TEST_P(EveryStore, GameServersSharingADatabaseKeepTheirJournalsDesksAndKeysApart) {
    // The fixture's store has the empty server id; it is closed so that only the two named servers
    // work on the database.
    store.reset();
    auto east = reopen("east");
    auto west = reopen("west");
    ASSERT_TRUE(east && west);
    NewAccount fresh{0, 100, 3, "guest"};
    // Accounts are shared while journals are not: one player logs in through each server, and both
    // ids are then used on both.
    auto a = east->loginGuest("p", "device-a", fresh);
    auto b = west->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    // Both servers count their desks from 1: the same desk id, two games.
    JournalEntry onEast;
    onEast.deskId = 1;
    onEast.roomId = 101;
    onEast.players = {a->userId, b->userId};
    onEast.moves = {{7, 7}};
    JournalEntry onWest = onEast;
    onWest.moves = {{0, 0}, {1, 1}};
    onWest.deskId = 1;
    // A second game on west only. Its desk 4 lifts west's count above east's, so a counter shared
    // by mistake would show.
    JournalEntry later = onWest;
    later.deskId = 4;
    ASSERT_TRUE(east->writeJournal({onEast}, {}));
    ASSERT_TRUE(west->writeJournal({onWest, later}, {}));
    // Desk 1 exists on both servers with different moves. Had the rows been keyed by desk alone,
    // west's write would have replaced east's.
    ASSERT_EQ(east->journal().size(), 1u);
    EXPECT_EQ(east->journal()[0].moves, onEast.moves);
    ASSERT_EQ(west->journal().size(), 2u);
    EXPECT_EQ(west->journal()[0].moves, onWest.moves);
    EXPECT_EQ(east->lastDeskId(), 1);
    EXPECT_EQ(west->lastDeskId(), 4);

    // The same key on each server is a result of its own, and ends only
    // that server's game.
    std::vector<GameOutcome> outcomes = {{a->userId, GameResult::Win, 10}};
    ASSERT_EQ(east->recordResult(3, outcomes, -30, {1, 1}).size(), 1u);
    // West's own desk 1 has the same key {1, 1} and is still running, so east's result must leave
    // both of west's rows alone.
    ASSERT_EQ(west->journal().size(), 2u);
    ASSERT_EQ(west->recordResult(3, outcomes, -30, {1, 1}).size(), 1u);
    EXPECT_TRUE(east->recordResult(3, outcomes, -30, {1, 1}).empty());
    EXPECT_TRUE(west->recordResult(3, outcomes, -30, {1, 1}).empty());
    // One win came through each server, and the two repeated keys added nothing: 1 + 1 = 2 in the
    // shared record.
    EXPECT_EQ(east->record(a->userId, 3)->wins, 2);
    EXPECT_TRUE(east->journal().empty());
    ASSERT_EQ(west->journal().size(), 1u);
    EXPECT_EQ(west->journal()[0].deskId, 4);
    // A restart finds its own server's games and desks again.
    west.reset();
    // West was reset first, so its old connection is gone before the new one opens. East stays
    // open all the while, as another server would.
    west = reopen("west");
    ASSERT_TRUE(west);
    EXPECT_EQ(west->journal().size(), 1u);
    EXPECT_EQ(west->lastDeskId(), 4);
    // East's journal is empty by now, so the 1 has to come from a stored count and not from the
    // rows that are left.
    EXPECT_EQ(east->lastDeskId(), 1);
}

// The journal's batched write: the results of the games that ended with it,
// each on its own (a key recorded before records nothing and leaves the
// others), and the journal's rows, in one write.
TEST_P(EveryStore, TheJournalWriteRecordsItsResultsEachOnceAndRemovesTheirRows) {
    NewAccount fresh{0, 100, 3, "guest"};
    auto a = store->loginGuest("p", "device-a", fresh);
    auto b = store->loginGuest("p", "device-b", fresh);
    ASSERT_TRUE(a && b);
    JournalEntry game;
    game.roomId = 101;
    game.players = {a->userId, b->userId};
    std::vector<JournalEntry> running;
    // Each desk stands for one case: 1 and 3 end with the batch, 2 is recorded before it, and 4
    // ends without a result.
    for (int32_t desk : {1, 2, 3, 4}) {
        game.deskId = desk;
        running.push_back(game);
    }
    ASSERT_TRUE(store->writeJournal(running, {}));
    std::vector<GameOutcome> outcomes = {{a->userId, GameResult::Win, 10},
                                         {b->userId, GameResult::Loss, -5}};
    ASSERT_EQ(store->recordResult(3, outcomes, -30, ResultKey{2, 1}).size(), 2u);  // desk 2 done
    // Recording the result took the row of desk 2 with it, so 4 - 1 = 3 are left.
    EXPECT_EQ(store->journal().size(), 3u);

    game.deskId = 5;  // begins with the same write
    game.moves = {{7, 7}};
    // The lists are, in order, the rows to write, the keys of games that ended with no result to
    // record, and the results with their keys; then come the game id and the points floor that all
    // of the results share.
    auto out = store->writeJournalWithResults(
        {game}, {ResultKey{4, 1}},
        {{ResultKey{1, 1}, outcomes}, {ResultKey{2, 1}, outcomes}, {ResultKey{3, 1}, outcomes}}, 3,
        -30);
    EXPECT_TRUE(out.written);
    // There is one entry for each result given, in the same order, so a duplicate leaves an empty
    // entry and doesn't shift the ones after it.
    ASSERT_EQ(out.recorded.size(), 3u);
    EXPECT_EQ(out.recorded[0].size(), 2u);
    EXPECT_TRUE(out.recorded[1].empty());  // recorded before: never twice
    ASSERT_EQ(out.recorded[2].size(), 2u);
    // The win from desk 2 was there before the batch, and desks 1 and 3 add one each: 1 + 1 + 1 =
    // 3. The entry already counts the result applied before it in the same write.
    EXPECT_EQ(out.recorded[2][0].record.wins, 3);
    EXPECT_EQ(store->record(a->userId, 3)->wins, 3);
    EXPECT_EQ(store->record(b->userId, 3)->losses, 3);
    auto rows = store->journal();
    ASSERT_EQ(rows.size(), 1u);  // every ended game's row gone, the new one kept
    EXPECT_EQ(rows[0].deskId, 5);
    EXPECT_EQ(rows[0].moves, game.moves);
    EXPECT_EQ(store->lastDeskId(), 5);
}

// Checkpoints run beside the store's writes: after more than a thousand
// pages of log the database file itself holds the journal's rows, with no
// checkpoint asked for by the writes, and a reopen reads every row.
TEST(StoreTest, TheLogIsCheckpointedBesideTheWrites) {
    TempDir dir;
    const std::string path = dir.path() + "/fivara-server.db";
    std::string error;
    auto store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    // In WAL mode a commit goes to the log beside the database, and the file itself grows only
    // when a checkpoint copies pages back. Its size therefore shows whether one has run.
    const auto before = std::filesystem::file_size(path);
    JournalEntry game;
    game.roomId = 101;
    game.players = {2, 3};
    // Fills in all 15 x 15 = 225 points of the board, so that the rows are large and the database
    // file has to grow to hold them.
    for (int8_t x = 0; x < 15; ++x)
        for (int8_t y = 0; y < 15; ++y) game.moves.push_back({x, y});
    // Each pass is a write of its own and puts at least one page in the log, so 1500 of them pass
    // a thousand pages. The desk ids run from 1 to 200 and then start again, so later passes
    // replace rows.
    for (int write = 0; write < 1500; ++write) {
        game.deskId = 1 + write % 200;
        // A new value each time, so that writing a desk again really changes its row.
        game.clockLeftMs = write;
        ASSERT_TRUE(store->writeJournal({game}, {}));
    }
    bool copied = false;
    // The checkpoint runs at a moment of its own, so the size is polled for up to 100 x 50 ms,
    // about five seconds, and the loop ends as soon as the file has grown. The store must stay
    // open meanwhile: SQLite also checkpoints when the last connection closes, and growth from
    // that would prove nothing.
    for (int i = 0; i < 100 && !copied; ++i) {
        copied = std::filesystem::file_size(path) > before;
        if (!copied) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(copied);
    store.reset();
    store = openSqliteStore(path, error);
    ASSERT_TRUE(store) << error;
    // One row for each desk: 1500 writes over 200 ids leave 200 rows.
    EXPECT_EQ(store->journal().size(), 200u);
}

TEST(StoreTest, ServerDoesNotStartOnAnUnusableStore) {
    TempDir dir;
    // No server has used this directory yet; run() creates the file, with nothing in it but a
    // version above the current one.
    run(dir.path() + "/fivara-server.db", "PRAGMA user_version = 99;");
    RunningServer s(testConfig(dir.path()));
    EXPECT_FALSE(s.started());
    // The store's own message has to reach the server's error, so that whoever starts it learns
    // why it didn't come up.
    EXPECT_NE(s.error().find("newer"), std::string::npos);
}

}  // namespace
}  // namespace server::test

#include "store/StoreThread.h"

namespace server::test {
namespace {

// Counts calls and remembers the thread each one ran on.
class RecordingStore final : public Store {
  public:
    int32_t registerDevice(int32_t, std::string_view) override {
        thread = std::this_thread::get_id();
        // Gives 1, 2, 3 and so on, so the numbers that come back tell the order in which the jobs
        // ran.
        return ++calls;
    }
    // The rest is not used here.
    std::optional<Account> loginGuest(std::string_view, std::string_view,
                                      const NewAccount&) override {
        return std::nullopt;
    }
    std::optional<Account> account(uint32_t, int32_t) override { return std::nullopt; }
    std::vector<GameRecord> records(uint32_t) override { return {}; }
    std::optional<GameRecord> record(uint32_t, int32_t) override { return std::nullopt; }
    NicknameResult changeNickname(uint32_t, std::string_view) override {
        return NicknameResult::Failed;
    }
    std::vector<PropHolding> props(uint32_t, int64_t) override { return {}; }
    BuyOutcome buyProp(uint32_t, int32_t, int32_t, int32_t, int32_t, int64_t) override {
        return {};
    }
    RewardOutcome reward(uint32_t, int32_t, int32_t, int32_t, int64_t) override { return {}; }
    std::vector<RecordedOutcome> recordGame(int32_t, const std::vector<GameOutcome>&,
                                            int64_t) override {
        return {};
    }
    std::vector<FriendView> friends(uint32_t, int32_t) override { return {}; }
    std::vector<uint32_t> friendIds(uint32_t) override { return {}; }
    bool areFriends(uint32_t, uint32_t) override { return false; }
    std::vector<FriendView> applications(uint32_t, int32_t) override { return {}; }
    std::vector<FriendView> search(std::string_view, int32_t, size_t) override { return {}; }
    ApplyOutcome apply(uint32_t, uint32_t, int32_t, size_t, size_t) override { return {}; }
    AnswerOutcome answer(uint32_t, uint32_t, bool, int32_t, size_t) override { return {}; }
    bool unfriend(uint32_t, uint32_t) override { return false; }
    bool setRemark(uint32_t, uint32_t, std::string_view) override { return false; }
    void markSeen(uint32_t, int64_t) override {}
    std::vector<RecordedOutcome> recordResult(int32_t, const std::vector<GameOutcome>&, int64_t,
                                              ResultKey) override {
        return {};
    }
    bool writeJournal(const std::vector<JournalEntry>&, const std::vector<ResultKey>&) override {
        return false;
    }
    std::vector<JournalEntry> journal() override { return {}; }
    int32_t lastDeskId() override { return 0; }
    // Neither this nor calls has a lock: the worker thread writes them, and the test reads them
    // only after stop() has returned.
    std::thread::id thread;
    int32_t calls = 0;
};

// Three threads take part: the test's own, the runner that drives the loop, and the one
// StoreThread uses for the store. The checks tell them apart by their ids.
TEST(StoreThreadTest, WorkRunsOffTheLoopInOrderAndResultsComeBackOnIt) {
    asio::io_context loop;
    // Without the guard, run() could return before the first result is posted, as the loop has
    // nothing to do at the start.
    auto keep = asio::make_work_guard(loop);
    auto owned = std::make_unique<RecordingStore>();
    // Taken before the pointer is moved into the worker, which owns the store from then on. It is
    // valid only while the worker lives, so the checks that use it stay inside the block below.
    RecordingStore& store = *owned;
    std::vector<int32_t> results;
    // Written by the runner before it enters the loop. The callbacks read it on that same thread,
    // and the test reads it only after the join.
    std::thread::id loopThread;
    std::thread runner([&] {
        loopThread = std::this_thread::get_id();
        loop.run();
    });
    {
        StoreThread worker(std::move(owned), loop);
        for (int i = 0; i < 5; ++i)
            worker.call<int32_t>([](Store& s) { return s.registerDevice(0, "d"); },
                                 [&](int32_t r) {
                                     EXPECT_EQ(std::this_thread::get_id(), loopThread);
                                     results.push_back(r);
                                     // The fifth result lets run() return, and the join below
                                     // waits for exactly that. A result that got lost would
                                     // therefore show as a test that hangs, not as a failed check.
                                     if (results.size() == 5) keep.reset();
                                 });
        worker.stop();  // every job already given still runs
        // stop() promises that the jobs have run, not that their results have been delivered;
        // those may still be waiting on the loop.
        EXPECT_EQ(store.calls, 5);
        EXPECT_NE(store.thread, std::this_thread::get_id());
        // Makes sure that every callback is done, so that loopThread and results can be read from
        // here without a lock.
        runner.join();
        EXPECT_NE(store.thread, loopThread);
    }
    // In order and complete: the jobs ran one after another as given, and the loop delivered their
    // results in the same order.
    EXPECT_EQ(results, (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace server::test
