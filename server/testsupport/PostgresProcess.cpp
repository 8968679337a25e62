/*
 * Gives tests a PostgreSQL server and databases of their own on it. The server is either one named
 * by the environment or a private one, set up with initdb in a temporary directory and started on
 * a free loopback port. A PostgresDatabase creates a uniquely named database through an admin
 * connection and drops it at the end. Failures are kept as error text, so a caller checks for an
 * error before using either object.
 */
#include "PostgresProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "ChildLaunch.h"

namespace looptest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The directory with initdb and postgres: FIVARA_POSTGRES_BIN, Debian's
// newest /usr/lib/postgresql/<version>/bin, or the PATH.
std::string findBinaries() {
    // A named directory is returned as it is, without a look for the two programs in it.
    if (const char* named = std::getenv("FIVARA_POSTGRES_BIN")) return named;
    std::error_code ec;
    std::string best;
    int bestVersion = -1;
    // With the error_code a missing directory yields an empty loop instead of an exception, and
    // the search goes on to the PATH.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string version = entry.path().filename().string();
        const fs::path bin = entry.path() / "bin";
        if (!fs::exists(bin / "initdb") || !fs::exists(bin / "postgres")) continue;
        // Versions are compared as numbers: as text, "9" would beat "16".
        const int v = std::atoi(version.c_str());
        if (v > bestVersion) {
            bestVersion = v;
            best = bin.string();
        }
    }
    if (!best.empty()) return best;
    if (const char* path = std::getenv("PATH")) {
        std::stringstream dirs(path);
        std::string dir;
        while (std::getline(dirs, dir, ':'))
            if (!dir.empty() && fs::exists(fs::path(dir) / "initdb") &&
                fs::exists(fs::path(dir) / "postgres"))
                return dir;
    }
    return "";
}

// Who runs the server: PostgreSQL refuses root, so root hands it to the
// `postgres` account; anyone else runs it as themselves.
struct RunAs {
    bool change = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

RunAs runAs(std::string& error) {
    RunAs r;
    // Without root there is nothing to switch, so the zero ids stay unused while change is false.
    if (::geteuid() != 0) return r;
    const passwd* pw = ::getpwnam("postgres");
    if (!pw) {
        error = "running as root, and there is no postgres account to run PostgreSQL as";
        return r;
    }
    r.change = true;
    r.uid = pw->pw_uid;
    r.gid = pw->pw_gid;
    return r;
}

// Starts `args` as `who` with its output appended to `log`; in the child
// only async-signal-safe calls come before exec. With `watchParent` the child
// gets `parentGone` when the thread that started it ends.
pid_t spawn(const std::vector<std::string>& args, const RunAs& who, const std::string& log,
            bool watchParent, int parentGone) {
    std::vector<char*> argv;
    // execv wants writable char pointers. They point into the strings of this copy, which must not
    // change once argv is filled.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The parent leaves here with the child's pid, or with -1 when fork failed; everything below
    // runs in the child.
    if (pid != 0) return pid;
    // The log is opened while the child still has its starting user's rights. Append mode lets
    // initdb and later server attempts share one file.
    int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::close(out);
    }
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, 0);
    // The groups go first, because after setuid the process no longer has the right to change
    // them. Exit code 126 means this switch failed, 127 that exec did.
    if (who.change &&
        (::setgroups(0, nullptr) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0))
        ::_exit(126);
    // After the change of user: a change of credentials clears it.
    if (watchParent) {
        ::prctl(PR_SET_PDEATHSIG, parentGone);
        // If the parent ended between fork and prctl, no signal would ever come; a changed parent
        // pid reveals that case.
        if (::getppid() != parent) ::_exit(0);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

// Returns at most the last 2000 bytes, which may begin in the middle of a line. A file that cannot
// be opened gives an empty string.
std::string tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

// A conninfo value, quoted as libpq reads it.
std::string quoted(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        // Quotes and backslashes get a backslash in front: it's becomes 'it\'s'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

// Parses the string and writes it out again with another database, so both the URI and the
// key=value form work. For example, "host=db dbname=a" with b becomes "host='db' dbname='b'".
std::string withDatabase(const std::string& conninfo, const std::string& dbname) {
    char* why = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &why);
    if (!options) {
        // The message was allocated by libpq and has to be released by it.
        PQfreemem(why);
        return conninfo + " dbname=" + quoted(dbname);
    }
    std::string out;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        // The parsed array lists every option libpq knows; those the string did not set have a
        // null value.
        if (!o->val || std::string(o->keyword) == "dbname") continue;
        out += std::string(o->keyword) + "=" + quoted(o->val) + " ";
    }
    PQconninfoFree(options);
    return out + "dbname=" + quoted(dbname);
}

// One connection for the fixture's own statements.
class Connection {
  public:
    explicit Connection(const std::string& conninfo) : c_(PQconnectdb(conninfo.c_str())) {
        // By default libpq prints notices to stderr; the empty handler keeps them out of the test
        // output.
        PQsetNoticeProcessor(
            c_, [](void*, const char*) {}, nullptr);
    }
    // PQfinish is due after a failed connection attempt too, since libpq still hands out an object
    // that carries the error.
    ~Connection() { PQfinish(c_); }
    bool ok() const { return PQstatus(c_) == CONNECTION_OK; }
    std::string error() const { return PQerrorMessage(c_); }
    PGconn* get() const { return c_; }

  private:
    PGconn* c_;
};

}  // namespace

PostgresProcess::PostgresProcess() {
    // A variable that is set but empty counts as unset and leads to a private server.
    if (const char* named = std::getenv("FIVARA_TEST_POSTGRES"); named && *named) {
        shared_ = named;
        if (PQping(shared_.c_str()) != PQPING_OK)
            error_ = "FIVARA_TEST_POSTGRES names a server that does not answer";
        return;
    }
    // By now error_ already holds the end of the log, which stopPrivate deletes along with the
    // directory.
    if (!startPrivate()) stopPrivate();
}

PostgresProcess::~PostgresProcess() {
    stopPrivate();
}

PostgresProcess& PostgresProcess::shared() {
    // The first call starts the server. It should come from a thread that lives as long as the
    // server is needed, because spawn ties the child to the thread that started it.
    static PostgresProcess server;
    return server;
}

std::string PostgresProcess::conninfo(const std::string& dbname) const {
    if (!shared_.empty()) return withDatabase(shared_, dbname);
    return "host=127.0.0.1 port=" + std::to_string(port_) + " user=fivara dbname=" + quoted(dbname);
}

std::string PostgresProcess::adminConninfo() const {
    // A private server is administered through the postgres database, which initdb creates; a
    // shared one through whatever database its string names.
    return shared_.empty() ? conninfo("postgres") : shared_;
}

bool PostgresProcess::startPrivate() {
    const std::string bin = findBinaries();
    if (bin.empty()) {
        error_ =
            "no PostgreSQL binaries (scripts/setup installs them, or set FIVARA_TEST_POSTGRES)";
        return false;
    }
    RunAs who = runAs(error_);
    // runAs reports failure only through this string, so it has to be empty before the call.
    if (!error_.empty()) return false;
    char pattern[] = "/tmp/fivara-postgres-XXXXXX";
    if (!::mkdtemp(pattern)) {
        error_ = "cannot make a temporary directory";
        return false;
    }
    dir_ = pattern;
    // mkdtemp makes a directory open to its owner alone, so the postgres account could not work in
    // it while root owns it.
    if (who.change && ::chown(dir_.c_str(), who.uid, who.gid) != 0) {
        error_ = "cannot hand " + dir_ + " to the postgres account";
        return false;
    }
    const std::string data = dir_ + "/data";
    const std::string log = dir_ + "/server.log";
    // A UTF-8 locale whose lower() folds more than ASCII: the store must not
    // lean on it.
    pid_t init = spawn({bin + "/initdb", "-D", data, "-U", "fivara", "-A", "trust", "-E", "UTF8",
                        "--locale=C.UTF-8", "--no-sync"},
                       who, log, false, 0);
    int status = 0;
    // initdb has to finish before the server can use the data directory. A signal or any exit code
    // but 0 counts as failure, including the 126 and 127 of spawn.
    if (init < 0 || ::waitpid(init, &status, 0) != init || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        error_ = "initdb failed:\n" + tail(log);
        return false;
    }
    // Up to five ports are tried, as another program may take one between the check and the
    // server's own bind. A server that exits early leads to the next attempt; one that stays up
    // gets 600 polls 50 ms apart, about 30 seconds, and then ends the search.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freeLoopbackPort();
        // SIGQUIT: the immediate shutdown, which takes the server's own
        // processes with it.
        pid_ =
            spawn({bin + "/postgres", "-D", data, "-p", std::to_string(port_), "-k", dir_, "-c",
                   "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "synchronous_commit=off",
                   "-c", "full_page_writes=off", "-c", "max_connections=200"},
                  who, log, true, SIGQUIT);
        if (pid_ < 0) break;
        const std::string probe = conninfo("postgres");
        for (int i = 0; i < 600; ++i) {
            if (PQping(probe.c_str()) == PQPING_OK) return true;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // waitpid has reaped the child, so its pid may be reused; forgetting it keeps
                // stopPrivate from signalling a stranger.
                pid_ = -1;
                break;  // the port was taken meanwhile, perhaps: another one
            }
            std::this_thread::sleep_for(50ms);
        }
        if (pid_ > 0) break;  // up but never answering
    }
    error_ = "postgres did not come up:\n" + tail(log);
    return false;
}

void PostgresProcess::stopPrivate() {
    // The test also guards kill itself: a pid of -1 would signal every process the user may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGQUIT);
        int status = 0;
        bool gone = false;
        // The immediate shutdown gets 200 checks 25 ms apart, about 5 seconds, before SIGKILL. The
        // last waitpid blocks until the child is reaped, so the directory is removed only after
        // the server process has ended.
        for (int i = 0; i < 200 && !gone; ++i) {
            gone = ::waitpid(pid_, &status, WNOHANG) == pid_;
            if (!gone) std::this_thread::sleep_for(25ms);
        }
        if (!gone) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }
    if (!dir_.empty()) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        dir_.clear();
    }
}

PostgresDatabase::PostgresDatabase(PostgresProcess& server) : server_(server) {
    if (!server_.ok()) {
        error_ = server_.error();
        return;
    }
    // The counter separates databases within one process and the pid separates processes. The
    // random part helps on a shared server, where pids can repeat. A name looks like
    // fivara_test_4711_0_83920.
    static std::atomic<int> counter{0};
    std::random_device random;
    name_ = "fivara_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
            std::to_string(random() % 1000000);
    conninfo_ = server_.conninfo(name_);
    // A database has to be created from a connection to another one. The statement below copies
    // template0 because PostgreSQL lets its copies choose an encoding, while other templates
    // demand their own.
    Connection admin(server_.adminConninfo());
    if (!admin.ok()) {
        error_ = "cannot reach PostgreSQL: " + admin.error();
        return;
    }
    // The name is the fixture's own (letters, digits, '_'), never a peer's.
    PGresult* r = PQexec(admin.get(), ("CREATE DATABASE " + name_ +
                                       " TEMPLATE template0"
                                       " ENCODING 'UTF8'")
                                          .c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) error_ = PQresultErrorMessage(r);
    PQclear(r);
}

PostgresDatabase::~PostgresDatabase() {
    // The name stays empty when the server was already unusable in the constructor, so there is
    // nothing to drop.
    if (name_.empty() || !server_.ok()) return;
    Connection admin(server_.adminConninfo());
    if (!admin.ok()) return;
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail. IF
    // EXISTS covers a creation that never succeeded.
    PQclear(PQexec(admin.get(), ("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str()));
}

bool PostgresDatabase::exec(const std::string& sql, std::string* error) const {
    // Each call has its own connection, so SET values and temporary tables do not carry over to
    // the next.
    Connection c(conninfo_);
    if (!c.ok()) {
        if (error) *error = c.error();
        return false;
    }
    PGresult* r = PQexec(c.get(), sql.c_str());
    const ExecStatusType s = PQresultStatus(r);
    // Statements without rows report COMMAND_OK and queries TUPLES_OK. For several statements in
    // one string, libpq returns the last result, or the error that stopped them.
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok && error) *error = PQresultErrorMessage(r);
    PQclear(r);
    return ok;
}

// An empty string can mean a failed connection or query, no rows, a NULL or a truly empty value;
// use exec to tell an error apart.
std::string PostgresDatabase::value(const std::string& sql) const {
    Connection c(conninfo_);
    if (!c.ok()) return "";
    PGresult* r = PQexec(c.get(), sql.c_str());
    std::string out;
    if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0)
        out = PQgetvalue(r, 0, 0);
    PQclear(r);
    return out;
}

int PostgresDatabase::terminateOtherConnections() const {
    // The query leaves out its own backend and waits up to 5000 ms for each of the others to end.
    const std::string n = value(
        "SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity"
        " WHERE datname = current_database() AND pid <> pg_backend_pid();");
    // COUNT yields a row even when there is nothing to end, so an empty value means the query
    // failed and gives -1, not 0.
    return n.empty() ? -1 : std::atoi(n.c_str());
}

}  // namespace looptest
