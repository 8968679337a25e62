#pragma once
// The store on a PostgreSQL server (libpq), for several game servers that
// share one database. The schema carries its version (table
// schema_version) and is migrated step by step when a server starts, under
// a lock so that servers starting together migrate once; a database from a
// newer server is not touched. Every statement is prepared once per
// connection with bound parameters. A lost connection fails the call it
// happened in, like any store failure, and the next call connects again.
#include <memory>
#include <string>

#include "store/Store.h"
#include "store/StoreSchema.h"

namespace server {

struct PostgresSettings {
    std::string conninfo;  // a libpq connection string or URI
    std::string password;  // empty: libpq's own (PGPASSWORD, ~/.pgpass, the conninfo)
    // How long a statement waits for a row another server holds locked.
    int busyMilliseconds = 5000;
};

// Connects and migrates; null with `error` set on failure. What belongs to
// one game server (the journal, the desk counter, the result keys) is that
// of `serverId`.
std::unique_ptr<Store> openPostgresStore(const PostgresSettings& settings,
                                         const std::string& serverId, std::string& error);

// What a log may show of a connection string: host, port, database and
// user, never a password.
std::string describeConninfo(const std::string& conninfo);

}  // namespace server
