#pragma once
// SQLite's checkpoints (the write-ahead log copied back into the database
// file, with a sync of each) on a thread and connection of their own, so
// that the store thread's writes do not wait for the syncs: the journal
// writes many times a second, and a write behind a checkpoint held the
// echoes of its moves for the syncs' time. The store's own connection still
// checkpoints when the log reaches a far larger size, which bounds the log
// (under steady writes a checkpoint beside them never finds every frame
// copied, so the log would otherwise never start over).
#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace server {

class SqliteCheckpointer {
  public:
    // Pages of log after which the background checkpoint runs, and after
    // which the store's connection checkpoints itself.
    static constexpr int kBackgroundPages = 1000;
    static constexpr int kOwnPages = 16000;

    // Opens a second connection on `path`; without it (an error) the store
    // checkpoints on its own as SQLite does by default.
    explicit SqliteCheckpointer(const std::string& path);
    ~SqliteCheckpointer();
    bool running() const { return db_ != nullptr; }

    // Installs the hook on the store's connection that asks for checkpoints.
    void watch(sqlite3* store);

  private:
    static int onCommit(void* self, sqlite3* db, const char* name, int pages);
    void run();

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
