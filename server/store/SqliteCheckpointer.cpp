/*
 * Turns commits on the store's connection into checkpoints: onCommit() either runs one itself or
 * sets a flag that wakes run(), whose thread works through a second connection. The mutex guards
 * both flags, and requests made during a checkpoint merge into one further pass.
 */
#include "store/SqliteCheckpointer.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, so it is closed here; the
        // null `db_` then turns watch() into a no-op.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

SqliteCheckpointer::~SqliteCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    // Joined before the close, as run() uses `db_` until it returns.
    if (thread_.joinable()) thread_.join();
    if (db_) sqlite3_close_v2(db_);
}

void SqliteCheckpointer::watch(sqlite3* store) {
    // The hook keeps `this`, so this object must outlive the store's commits.
    if (running()) sqlite3_wal_hook(store, &SqliteCheckpointer::onCommit, this);
}

int SqliteCheckpointer::onCommit(void* self, sqlite3* db, const char* name, int pages) {
    auto* me = static_cast<SqliteCheckpointer*>(self);
    if (pages >= kOwnPages) {
        // Copies what the background checkpoints left and lets the log start over.
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    } else if (pages >= kBackgroundPages) {
        {
            std::lock_guard lock(me->mutex_);
            me->wanted_ = true;
        }
        me->wake_.notify_one();
    }
    return SQLITE_OK;
}

void SqliteCheckpointer::run() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || wanted_; });
            if (stopping_) return;
            wanted_ = false;
        }
        // Passive: never waits for the store's writes, copies what it can.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
}

}  // namespace server
