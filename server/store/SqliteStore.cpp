#include "store/SqliteStore.h"

#include <cstdint>

#include "core/UnixTime.h"
#include "store/DeviceHash.h"
#include "store/SqliteStoreImpl.h"

namespace server {
namespace {

// Each step takes the schema from version i to i + 1, in one transaction.
const char* const kMigrations[kSchemaVersion] = {
    // 1: the ranking service's registrations. AUTOINCREMENT keeps a flag
    // from ever being handed out twice, even after rows are removed.
    "CREATE TABLE registrations ("
    "  flag INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  game_number INTEGER NOT NULL,"
    "  device_id TEXT NOT NULL,"
    "  UNIQUE (game_number, device_id));",
    // 2: when a device first registered and was last seen.
    "ALTER TABLE registrations ADD COLUMN registered_at INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE registrations ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0;",
    // 3: accounts. A guest is known by (package, keyed hash of the device
    // id); the key is the server's own, in `secrets`. Nicknames are unique
    // with letters compared without case (NULL only inside the transaction
    // that makes an account). User ids start at 10001 and are never reused.
    "CREATE TABLE secrets (name TEXT PRIMARY KEY, value BLOB NOT NULL);"
    "CREATE TABLE accounts ("
    "  user_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  package TEXT NOT NULL,"
    "  device_hash TEXT NOT NULL,"
    "  nickname TEXT UNIQUE COLLATE NOCASE,"
    "  sex INTEGER NOT NULL DEFAULT 0,"
    "  gold INTEGER NOT NULL DEFAULT 0,"
    "  second_currency INTEGER NOT NULL DEFAULT 0,"
    "  created_at INTEGER NOT NULL,"
    "  last_login INTEGER NOT NULL,"
    "  UNIQUE (package, device_hash));"
    "INSERT INTO sqlite_sequence (name, seq) VALUES ('accounts', 10000);"
    "CREATE TABLE records ("
    "  user_id INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  game_id INTEGER NOT NULL,"
    "  points INTEGER NOT NULL DEFAULT 0,"
    "  wins INTEGER NOT NULL DEFAULT 0,"
    "  losses INTEGER NOT NULL DEFAULT 0,"
    "  escapes INTEGER NOT NULL DEFAULT 0,"
    "  draws INTEGER NOT NULL DEFAULT 0,"
    "  PRIMARY KEY (user_id, game_id));"
    "CREATE TABLE props ("
    "  user_id INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  prop_id INTEGER NOT NULL,"
    "  count INTEGER NOT NULL,"
    "  expires_at INTEGER NOT NULL,"
    "  PRIMARY KEY (user_id, prop_id));"
    "CREATE TABLE rewards ("
    "  user_id INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  day INTEGER NOT NULL,"
    "  count INTEGER NOT NULL,"
    "  PRIMARY KEY (user_id, day));",
    // 4: friends. A friendship is two rows, one per side with that side's
    // remark; an application is one row until it is answered. last_seen is
    // when the account last went offline, for the friends' "days offline".
    "CREATE TABLE friends ("
    "  owner INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  friend INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  remark TEXT NOT NULL DEFAULT '',"
    "  since INTEGER NOT NULL,"
    "  PRIMARY KEY (owner, friend));"
    "CREATE TABLE friend_applications ("
    "  target INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  applicant INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  made_at INTEGER NOT NULL,"
    "  PRIMARY KEY (target, applicant));"
    "ALTER TABLE accounts ADD COLUMN last_seen INTEGER NOT NULL DEFAULT 0;",
    // 5: the journal of running games, one row per desk with the whole
    // game (moves as x, y byte pairs in order), replaced on every event and
    // removed with the game's result; the key of every recorded result, so
    // none is recorded twice, with each player's part; and the highest desk
    // id handed out, so desks after a restart never meet journaled ones.
    "CREATE TABLE journal ("
    "  desk_id INTEGER PRIMARY KEY,"
    "  room_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  player0 INTEGER NOT NULL,"
    "  player1 INTEGER NOT NULL,"
    "  house_seat INTEGER NOT NULL,"
    "  friend_game INTEGER NOT NULL,"
    "  friend_code TEXT NOT NULL,"
    "  friend_owner INTEGER NOT NULL,"
    "  moves BLOB NOT NULL,"
    "  seat_to_move INTEGER NOT NULL,"
    "  round INTEGER NOT NULL,"
    "  clock_left_ms INTEGER NOT NULL,"
    "  pull_backs0 INTEGER NOT NULL,"
    "  pull_backs1 INTEGER NOT NULL,"
    "  draws0 INTEGER NOT NULL,"
    "  draws1 INTEGER NOT NULL);"
    "CREATE TABLE results ("
    "  desk_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  recorded_at INTEGER NOT NULL,"
    "  PRIMARY KEY (desk_id, game_number));"
    "CREATE TABLE result_players ("
    "  desk_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  result INTEGER NOT NULL,"
    "  applied INTEGER NOT NULL,"
    "  PRIMARY KEY (desk_id, game_number, user_id),"
    "  FOREIGN KEY (desk_id, game_number) REFERENCES results (desk_id, game_number));"
    "CREATE TABLE counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO counters (name, value) VALUES ('last-desk', 0);",
    // 6: several game servers on one database: the journal, the results'
    // keys and the counters belong to a server id ('' for the rows of older
    // files). SQLite cannot change a primary key in place, so each table is
    // made again with its rows.
    "ALTER TABLE journal RENAME TO journal_old;"
    "CREATE TABLE journal ("
    "  server_id TEXT NOT NULL DEFAULT '',"
    "  desk_id INTEGER NOT NULL,"
    "  room_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  player0 INTEGER NOT NULL,"
    "  player1 INTEGER NOT NULL,"
    "  house_seat INTEGER NOT NULL,"
    "  friend_game INTEGER NOT NULL,"
    "  friend_code TEXT NOT NULL,"
    "  friend_owner INTEGER NOT NULL,"
    "  moves BLOB NOT NULL,"
    "  seat_to_move INTEGER NOT NULL,"
    "  round INTEGER NOT NULL,"
    "  clock_left_ms INTEGER NOT NULL,"
    "  pull_backs0 INTEGER NOT NULL,"
    "  pull_backs1 INTEGER NOT NULL,"
    "  draws0 INTEGER NOT NULL,"
    "  draws1 INTEGER NOT NULL,"
    "  PRIMARY KEY (server_id, desk_id));"
    "INSERT INTO journal (desk_id, room_id, game_number, player0, player1, house_seat,"
    "  friend_game, friend_code, friend_owner, moves, seat_to_move, round, clock_left_ms,"
    "  pull_backs0, pull_backs1, draws0, draws1)"
    " SELECT desk_id, room_id, game_number, player0, player1, house_seat, friend_game,"
    "  friend_code, friend_owner, moves, seat_to_move, round, clock_left_ms, pull_backs0,"
    "  pull_backs1, draws0, draws1 FROM journal_old;"
    "DROP TABLE journal_old;"
    "ALTER TABLE result_players RENAME TO result_players_old;"
    "ALTER TABLE results RENAME TO results_old;"
    "CREATE TABLE results ("
    "  server_id TEXT NOT NULL DEFAULT '',"
    "  desk_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  recorded_at INTEGER NOT NULL,"
    "  PRIMARY KEY (server_id, desk_id, game_number));"
    "INSERT INTO results (desk_id, game_number, recorded_at)"
    " SELECT desk_id, game_number, recorded_at FROM results_old;"
    "CREATE TABLE result_players ("
    "  server_id TEXT NOT NULL DEFAULT '',"
    "  desk_id INTEGER NOT NULL,"
    "  game_number INTEGER NOT NULL,"
    "  user_id INTEGER NOT NULL REFERENCES accounts (user_id),"
    "  result INTEGER NOT NULL,"
    "  applied INTEGER NOT NULL,"
    "  PRIMARY KEY (server_id, desk_id, game_number, user_id),"
    "  FOREIGN KEY (server_id, desk_id, game_number)"
    "    REFERENCES results (server_id, desk_id, game_number));"
    "INSERT INTO result_players (desk_id, game_number, user_id, result, applied)"
    " SELECT desk_id, game_number, user_id, result, applied FROM result_players_old;"
    "DROP TABLE result_players_old;"
    "DROP TABLE results_old;"
    "ALTER TABLE counters RENAME TO counters_old;"
    "CREATE TABLE counters ("
    "  server_id TEXT NOT NULL DEFAULT '',"
    "  name TEXT NOT NULL,"
    "  value INTEGER NOT NULL,"
    "  PRIMARY KEY (server_id, name));"
    "INSERT INTO counters (name, value) SELECT name, value FROM counters_old;"
    "DROP TABLE counters_old;",
};

constexpr const char* kSaltName = "device-salt";

}  // namespace

SqliteStoreImpl::~SqliteStoreImpl() {
    statements_.clear();  // finalised before the handle closes
    if (checkpointer_) sqlite3_wal_hook(db_, nullptr, nullptr);
    checkpointer_.reset();  // this connection, closed last, checkpoints the rest
    sqlite3_close_v2(db_);
}

bool SqliteStoreImpl::open(const std::string& path, std::string& error, int busyMilliseconds,
                           const std::string& serverId) {
    serverId_ = serverId;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return fail(path + ": cannot open", error);
    sqlite3_busy_timeout(db_, busyMilliseconds);
    if (!migrate(path, error)) return false;
    if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=NORMAL;"))
        return fail(path + ": cannot switch to WAL", error);
    checkpointer_ = std::make_unique<SqliteCheckpointer>(path);
    checkpointer_->watch(db_);
    if (!loadSalt()) return fail(path + ": cannot read or make the device salt", error);
    return true;
}

Statement* SqliteStoreImpl::statement(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) {
        auto s = std::make_unique<Statement>();
        if (!s->prepare(db_, sql)) {
            statements_.erase(sql);
            return nullptr;
        }
        slot = std::move(s);
    }
    return slot.get();
}

bool SqliteStoreImpl::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteStoreImpl::fail(const std::string& what, std::string& error) {
    error = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
    return false;
}

int SqliteStoreImpl::userVersion() {
    Statement s;
    if (!s.prepare(db_, "PRAGMA user_version;") || sqlite3_step(s.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int(s.get(), 0);
}

bool SqliteStoreImpl::migrate(const std::string& path, std::string& error) {
    int version = userVersion();
    if (version < 0) return fail(path + ": cannot read the schema version", error);
    if (version > kSchemaVersion) {
        error = path + ": schema version " + std::to_string(version) +
                " is newer than this server's " + std::to_string(kSchemaVersion);
        return false;
    }
    for (; version < kSchemaVersion; ++version) {
        // user_version takes no bound parameter; the number is our own.
        std::string bump = "PRAGMA user_version = " + std::to_string(version + 1) + ";";
        if (!exec("BEGIN IMMEDIATE;") || !exec(kMigrations[version]) || !exec(bump.c_str()) ||
            !exec("COMMIT;")) {
            std::string why = sqlite3_errmsg(db_);
            exec("ROLLBACK;");
            error =
                path + ": migration to schema " + std::to_string(version + 1) + " failed: " + why;
            return false;
        }
    }
    return true;
}

bool SqliteStoreImpl::loadSalt() {
    Statement* find = statement("SELECT value FROM secrets WHERE name = ?1;");
    if (!find) return false;
    {
        Use use(*find);
        bindText(use.s, 1, kSaltName);
        if (sqlite3_step(use.s) == SQLITE_ROW) {
            auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(use.s, 0));
            int n = sqlite3_column_bytes(use.s, 0);
            if (bytes && n >= static_cast<int>(kDeviceSaltBytes)) {
                salt_.assign(bytes, bytes + n);
                return true;
            }
            return false;
        }
    }
    // The first start with accounts: a salt of this server's own, for good.
    std::vector<uint8_t> salt = newDeviceSalt();
    Statement* insert = statement("INSERT INTO secrets (name, value) VALUES (?1, ?2);");
    if (salt.empty() || !insert) return false;
    Use use(*insert);
    bindText(use.s, 1, kSaltName);
    sqlite3_bind_blob(use.s, 2, salt.data(), static_cast<int>(salt.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(use.s) != SQLITE_DONE) return false;
    salt_ = std::move(salt);
    return true;
}

int32_t SqliteStoreImpl::registerDevice(int32_t gameNumber, std::string_view deviceId) {
    // A device seen before keeps its flag and only last_seen moves. (An
    // upsert would spend a number of the AUTOINCREMENT sequence on every
    // repeated registration.)
    sqlite3_int64 now = static_cast<sqlite3_int64>(unixNow());
    Statement* touch = statement("UPDATE registrations SET last_seen = ?2 WHERE flag = ?1;");
    Statement* insert = statement(
        "INSERT INTO registrations (game_number, device_id, registered_at, last_seen)"
        " VALUES (?1, ?2, ?3, ?3);");
    if (!touch || !insert) return 0;
    Transaction t(*this);
    if (!t.begun()) return 0;
    sqlite3_int64 flag = findFlag(gameNumber, deviceId);
    if (flag > 0) {
        Use use(*touch);
        sqlite3_bind_int64(use.s, 1, flag);
        sqlite3_bind_int64(use.s, 2, now);
        if (sqlite3_step(use.s) != SQLITE_DONE) flag = 0;
    } else {
        Use use(*insert);
        sqlite3_bind_int(use.s, 1, gameNumber);
        bindText(use.s, 2, deviceId);
        sqlite3_bind_int64(use.s, 3, now);
        if (sqlite3_step(use.s) == SQLITE_DONE) flag = sqlite3_last_insert_rowid(db_);
    }
    // The wire carries an int32: a flag beyond it is not handed out.
    if (flag <= 0 || flag > INT32_MAX || !t.commit()) return 0;
    return static_cast<int32_t>(flag);
}

sqlite3_int64 SqliteStoreImpl::findFlag(int32_t gameNumber, std::string_view deviceId) {
    Statement* find =
        statement("SELECT flag FROM registrations WHERE game_number = ?1 AND device_id = ?2;");
    if (!find) return 0;
    Use use(*find);
    sqlite3_bind_int(use.s, 1, gameNumber);
    bindText(use.s, 2, deviceId);
    return sqlite3_step(use.s) == SQLITE_ROW ? sqlite3_column_int64(use.s, 0) : 0;
}

std::unique_ptr<Store> openSqliteStore(const std::string& path, std::string& error,
                                       int busyMilliseconds, const std::string& serverId) {
    auto store = std::make_unique<SqliteStoreImpl>();
    if (!store->open(path, error, busyMilliseconds, serverId)) return nullptr;
    return store;
}

}  // namespace server
