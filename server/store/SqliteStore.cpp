#include "store/SqliteStore.h"

#include <sqlite3.h>
#include <cstdint>
#include <ctime>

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
};

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    bool prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) ==
               SQLITE_OK;
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets and clears a prepared statement however its use ends.
struct Use {
    explicit Use(Statement& st) : s(st.get()) {}
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    sqlite3_stmt* s;
};

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

class SqliteStore final : public Store {
  public:
    ~SqliteStore() override {
        // Statements are finalised before the handle closes.
        find_.reset();
        touch_.reset();
        insert_.reset();
        sqlite3_close_v2(db_);
    }

    bool open(const std::string& path, std::string& error) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            return fail(path + ": cannot open", error);
        sqlite3_busy_timeout(db_, 5000);
        if (!migrate(path, error)) return false;
        if (!exec("PRAGMA journal_mode=WAL;") || !exec("PRAGMA synchronous=NORMAL;"))
            return fail(path + ": cannot switch to WAL", error);
        find_ = std::make_unique<Statement>();
        touch_ = std::make_unique<Statement>();
        insert_ = std::make_unique<Statement>();
        if (!find_->prepare(db_,
                            "SELECT flag FROM registrations"
                            " WHERE game_number = ?1 AND device_id = ?2;") ||
            !touch_->prepare(db_, "UPDATE registrations SET last_seen = ?2 WHERE flag = ?1;") ||
            !insert_->prepare(db_,
                              "INSERT INTO registrations (game_number, device_id,"
                              " registered_at, last_seen) VALUES (?1, ?2, ?3, ?3);"))
            return fail(path + ": cannot prepare statements", error);
        return true;
    }

    int32_t registerDevice(int32_t gameNumber, std::string_view deviceId) override {
        // A device seen before keeps its flag and only last_seen moves. (An
        // upsert would spend a number of the AUTOINCREMENT sequence on every
        // repeated registration.)
        sqlite3_int64 now = static_cast<sqlite3_int64>(std::time(nullptr));
        if (!exec("BEGIN IMMEDIATE;")) return 0;
        sqlite3_int64 flag = findFlag(gameNumber, deviceId);
        if (flag > 0) {
            Use touch(*touch_);
            sqlite3_bind_int64(touch.s, 1, flag);
            sqlite3_bind_int64(touch.s, 2, now);
            if (sqlite3_step(touch.s) != SQLITE_DONE) flag = 0;
        } else {
            Use insert(*insert_);
            sqlite3_bind_int(insert.s, 1, gameNumber);
            bindText(insert.s, 2, deviceId);
            sqlite3_bind_int64(insert.s, 3, now);
            if (sqlite3_step(insert.s) == SQLITE_DONE) flag = sqlite3_last_insert_rowid(db_);
        }
        // The wire carries an int32: a flag beyond it is not handed out.
        if (flag <= 0 || flag > INT32_MAX || !exec("COMMIT;")) {
            exec("ROLLBACK;");
            return 0;
        }
        return static_cast<int32_t>(flag);
    }

  private:
    sqlite3_int64 findFlag(int32_t gameNumber, std::string_view deviceId) {
        Use find(*find_);
        sqlite3_bind_int(find.s, 1, gameNumber);
        bindText(find.s, 2, deviceId);
        return sqlite3_step(find.s) == SQLITE_ROW ? sqlite3_column_int64(find.s, 0) : 0;
    }

    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool fail(const std::string& what, std::string& error) {
        error = what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string());
        return false;
    }

    int userVersion() {
        Statement s;
        if (!s.prepare(db_, "PRAGMA user_version;") || sqlite3_step(s.get()) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int(s.get(), 0);
    }

    bool migrate(const std::string& path, std::string& error) {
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
                error = path + ": migration to schema " + std::to_string(version + 1) +
                        " failed: " + why;
                return false;
            }
        }
        return true;
    }

    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> find_;
    std::unique_ptr<Statement> touch_;
    std::unique_ptr<Statement> insert_;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path, std::string& error) {
    auto store = std::make_unique<SqliteStore>();
    if (!store->open(path, error)) return nullptr;
    return store;
}

}  // namespace server
