/*
 * Gives each store test a place of its own on the backend its parameter names, and opens stores
 * there. The fixture's SetUp makes the place, checks it and opens the first store; reopen() opens
 * further stores on the same place, so they find what earlier ones wrote. Both places read and set
 * the schema version without going through a Store, which lets a test change it while none is
 * open.
 */
#include "StoreKinds.h"

#include <sqlite3.h>

#include "store/PostgresStore.h"
#include "store/SqliteStore.h"

namespace server::test {
namespace {

class SqlitePlace final : public StorePlace {
  public:
    std::string error() const override {
        return dir_.path().empty() ? "no temporary directory" : "";
    }
    std::unique_ptr<Store> open(std::string& error, const std::string& serverId) override {
        return openSqliteStore(path(), error, 5000, serverId);
    }
    bool setSchemaVersion(int version) override {
        return run("PRAGMA user_version = " + std::to_string(version) + ";");
    }
    int schemaVersion() override {
        sqlite3* db = nullptr;
        sqlite3_open(path().c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA user_version;", -1, &s, nullptr);
        // A file whose version was never set gives 0, so -1 can only mean that the query gave no
        // row.
        int v = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(db);
        return v;
    }

  private:
    std::string path() const { return dir_.path() + "/fivara-server.db"; }
    bool run(const std::string& sql) {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(path().c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        // SQLite hands out a handle even when the open fails, so it is closed on both paths.
        sqlite3_close(db);
        return ok;
    }
    TempDir dir_;
};

class PostgresPlace final : public StorePlace {
  public:
    std::string error() const override { return db_.error(); }
    std::unique_ptr<Store> open(std::string& error, const std::string& serverId) override {
        PostgresSettings settings;
        settings.conninfo = db_.conninfo();
        return openPostgresStore(settings, serverId, error);
    }
    bool setSchemaVersion(int version) override {
        return db_.exec("UPDATE schema_version SET version = " + std::to_string(version) + ";");
    }
    int schemaVersion() override {
        const std::string v = db_.value("SELECT version FROM schema_version;");
        return v.empty() ? -1 : std::stoi(v);
    }

  private:
    looptest::PostgresDatabase db_;
};

}  // namespace

std::unique_ptr<StorePlace> makeStorePlace(StoreKind kind) {
    if (kind == StoreKind::Postgres) return std::make_unique<PostgresPlace>();
    return std::make_unique<SqlitePlace>();
}

void StoreFixture::SetUp() {
    place = makeStorePlace(GetParam());
    ASSERT_EQ(place->error(), "");
    std::string error;
    // The header declares place before store, so the store is destroyed first and its file or
    // database is still there while it closes.
    store = place->open(error);
    ASSERT_TRUE(store) << error;
}

std::unique_ptr<Store> StoreFixture::reopen(const std::string& serverId) {
    std::string error;
    auto s = place->open(error, serverId);
    EXPECT_TRUE(s) << error;
    return s;
}

uint32_t StoreFixture::guest(const std::string& device, int32_t gameId) {
    // The account starts with 100 gold, a record for gameId and a nickname beginning with "guest";
    // a failed login gives 0.
    NewAccount fresh{0, 100, gameId, "guest"};
    auto a = store->loginGuest("pkg", device, fresh);
    return a ? a->userId : 0;
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Postgres ? "Postgres" : "Sqlite";
}

}  // namespace server::test
