#pragma once
// PostgreSQL for tests. When the environment names a server
// (FIVARA_TEST_POSTGRES, a libpq connection string: scripts/services sets it
// for a whole run), tests use that one; otherwise the test process starts a
// private server of its own (initdb and postgres on a free loopback port, in
// a temporary directory, as the `postgres` user when running as root), which
// stops when the object goes and, should the test process die first, when
// it sees its parent gone. Either way each test works in a fresh database of
// its own (PostgresDatabase), dropped at the end.
#include <string>

namespace looptest {

class PostgresProcess {
  public:
    PostgresProcess();
    ~PostgresProcess();
    PostgresProcess(const PostgresProcess&) = delete;
    PostgresProcess& operator=(const PostgresProcess&) = delete;

    // The one server of this test process, started on its first use (from
    // the main thread: the private server watches the thread that started it).
    static PostgresProcess& shared();

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // A connection string for database `dbname` on this server.
    std::string conninfo(const std::string& dbname) const;
    // One for the database to create others from.
    std::string adminConninfo() const;

  private:
    bool startPrivate();
    void stopPrivate();

    std::string shared_;  // FIVARA_TEST_POSTGRES, when set
    std::string dir_;     // the private server's directory
    int pid_ = -1;
    int port_ = 0;
    std::string error_;
};

// A fresh database, dropped with whatever still connects to it when the
// object goes.
class PostgresDatabase {
  public:
    explicit PostgresDatabase(PostgresProcess& server = PostgresProcess::shared());
    ~PostgresDatabase();
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& name() const { return name_; }
    // What a store or `postgres = ...` takes.
    const std::string& conninfo() const { return conninfo_; }
    // Runs the test's own SQL on a connection of its own; false with
    // `error` (when given) set.
    bool exec(const std::string& sql, std::string* error = nullptr) const;
    // The first column of the first row of a query; empty when it failed.
    std::string value(const std::string& sql) const;
    // Ends every other connection to this database, as a restarted or
    // failed-over server would; the number ended.
    int terminateOtherConnections() const;

  private:
    PostgresProcess& server_;
    std::string name_;
    std::string conninfo_;
    std::string error_;
};

}  // namespace looptest
