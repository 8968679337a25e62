#pragma once
// The embedded default store: one SQLite file in write-ahead-log mode. The
// schema carries its version (PRAGMA user_version) and is migrated step by
// step when the server starts; a file from a newer server is not touched.
// Every statement is prepared once with bound parameters.
#include <memory>
#include <string>

#include "store/Store.h"
#include "store/StoreSchema.h"

namespace server {

// Opens (creating when absent) and migrates; null with `error` set on failure.
// A statement that finds the file locked by another process waits up to
// `busyMilliseconds`, then fails like any other store failure. What belongs
// to one game server (the journal, the desk counter, the result keys) is
// that of `serverId`; rows of files older than that scope have ''.
std::unique_ptr<Store> openSqliteStore(const std::string& path, std::string& error,
                                       int busyMilliseconds = 5000,
                                       const std::string& serverId = "");

}  // namespace server
