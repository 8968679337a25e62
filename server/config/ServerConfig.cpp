/*
 * Builds the server's settings from built-in defaults, an optional settings file and the command
 * line, each overriding the one before. Both sources end in apply(), which looks the key up in the
 * one table of options() and lets that entry's setter parse the value and check its range.
 * loadConfig() sets the order: flags that locate the file, the file, all flags, then the checks
 * that span several settings. The first error ends the load with a message naming its place.
 */
#include "config/ServerConfig.h"

#include <sys/stat.h>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <limits>
#include <sstream>

#include "protocol/Defaults.h"
#include "protocol/LookupFile.h"

namespace server {
namespace {

using Setter = std::function<bool(ServerConfig&, const std::string&)>;

// A setting's name, the same in the file and after `--`, with the function that stores its value.
// The setter returns false for a value it refuses, and apply() words the error.
struct Option {
    const char* name;
    Setter set;
};

// The whole text must be a number within `low` to `high`, both included; otherwise `out` keeps its
// value. Integers may be hexadecimal: "0x1F" skips two characters and gives 31, while a bare "0x"
// is read as decimal, stops at the x and is refused.
template <typename T>
bool parseNumber(const std::string& text, T& out, T low, T high) {
    T value{};
    int base = 10;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if constexpr (std::is_integral_v<T>) {
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            base = 16;
            begin += 2;
        }
        auto [p, ec] = std::from_chars(begin, end, value, base);
        // A value too large for T is an error here instead of wrapping: 70000 for a uint16_t is
        // refused before the range is looked at. Text left over, as in "12a", is caught by the
        // pointer.
        if (ec != std::errc() || p != end) return false;
    } else {
        char* stop = nullptr;
        value = std::strtod(text.c_str(), &stop);
        // Empty text needs its own test: strtod would stop at its start, which is also its end,
        // and the 0 it returns would pass as a number.
        if (text.empty() || stop != text.c_str() + text.size()) return false;
    }
    // Written so that NaN, which compares false with everything, is refused.
    if (!(value >= low && value <= high)) return false;
    out = value;
    return true;
}

// The result says whether the word was understood, not which way the switch went. The words are
// matched exactly, in lower case.
bool parseSwitch(const std::string& text, bool& out) {
    if (text == "on" || text == "yes" || text == "true" || text == "1") return out = true, true;
    // The comma makes this return true after storing false; returning the assignment alone would
    // report a valid "off" as a bad value.
    if (text == "off" || text == "no" || text == "false" || text == "0") return out = false, true;
    return false;
}

// Takes a pointer to member, so the field is fixed when the table is built and the object is given
// at each call. Any text is accepted, the empty one included.
Setter text(std::string ServerConfig::*field) {
    return [field](ServerConfig& c, const std::string& v) {
        c.*field = v;
        return true;
    };
}

// Changes only the port; whether the service runs is a separate setting, so giving a port does not
// switch a service on.
Setter port(ServiceSwitch ServerConfig::*service) {
    return [service](ServerConfig& c, const std::string& v) {
        return parseNumber<uint16_t>(v, (c.*service).port, 0, 65535);
    };
}

Setter onOff(ServiceSwitch ServerConfig::*service) {
    return [service](ServerConfig& c, const std::string& v) {
        return parseSwitch(v, (c.*service).enabled);
    };
}

// The table names T explicitly because the bounds alone would not agree on it: 0 and 1e9 are an
// int and a double.
template <typename T>
Setter number(T ServerConfig::*field, T low, T high) {
    return [=](ServerConfig& c, const std::string& v) {
        return parseNumber<T>(v, c.*field, low, high);
    };
}

bool parseStoreKind(ServerConfig& c, const std::string& v) {
    if (v == "sqlite")
        c.store = ServerConfig::StoreKind::Sqlite;
    else if (v == "postgresql")
        c.store = ServerConfig::StoreKind::Postgresql;
    else
        return false;
    return true;
}

const std::vector<Option>& options() {
    // Built on the first call and never changed, so the pointers findOption() returns stay valid.
    // A new setting needs its field and one entry here to work in both the file and the flags.
    static const std::vector<Option> table = {
        {"config", text(&ServerConfig::configFile)},
        {"data-dir", text(&ServerConfig::dataDir)},
        {"bind", text(&ServerConfig::bind)},
        {"log", text(&ServerConfig::logFile)},
        {"gateway", onOff(&ServerConfig::gateway)},
        {"game", onOff(&ServerConfig::game)},
        {"ranking", onOff(&ServerConfig::ranking)},
        {"http", onOff(&ServerConfig::http)},
        {"gateway-port", port(&ServerConfig::gateway)},
        {"game-port", port(&ServerConfig::game)},
        {"ranking-port", port(&ServerConfig::ranking)},
        {"http-port", port(&ServerConfig::http)},
        {"advertise-address", text(&ServerConfig::advertiseAddress)},
        {"advertise-port", number<uint16_t>(&ServerConfig::advertisePort, 0, 65535)},
        {"lookup-host", text(&ServerConfig::lookupHost)},
        {"lookup-address", text(&ServerConfig::lookupAddress)},
        {"lookup-letters", text(&ServerConfig::lookupLetters)},
        {"lookup-offset", number<uint8_t>(&ServerConfig::lookupOffset, 0, 255)},
        {"forbidden-words", text(&ServerConfig::forbiddenWordsFile)},
        {"service-contact", text(&ServerConfig::serviceContact)},
        {"frame-word", number<uint32_t>(&ServerConfig::frameWord, 0, UINT32_MAX)},
        {"login-timeout", number<int>(&ServerConfig::loginTimeoutSeconds, 1, 3600)},
        {"idle-timeout", number<int>(&ServerConfig::idleTimeoutSeconds, 1, 86400)},
        {"service-idle-timeout", number<int>(&ServerConfig::serviceIdleTimeoutSeconds, 1, 3600)},
        {"frame-timeout", number<int>(&ServerConfig::frameTimeoutSeconds, 1, 3600)},
        {"rate-limit", number<double>(&ServerConfig::rateLimit, 0, 1e9)},
        {"rate-burst", number<double>(&ServerConfig::rateBurst, 1, 1e9)},
        {"max-connections", number<size_t>(&ServerConfig::maxConnections, 1, 1000000)},
        {"max-connections-per-address",
         number<size_t>(&ServerConfig::maxConnectionsPerAddress, 1, 1000000)},
        {"store-busy-timeout", number<double>(&ServerConfig::storeBusySeconds, 0, 600)},
        {"idle-exit", number<double>(&ServerConfig::idleExitMinutes, 0, 1e6)},
        {"turn-seconds", number<double>(&ServerConfig::turnSeconds, 0.05, 3600)},
        {"answer-seconds", number<double>(&ServerConfig::answerSeconds, 0.05, 3600)},
        {"grace-seconds", number<double>(&ServerConfig::graceSeconds, 0.05, 86400)},
        {"house-wait-seconds", number<double>(&ServerConfig::houseWaitSeconds, 0.05, 3600)},
        {"house-players",
         [](ServerConfig& c, const std::string& v) { return parseSwitch(v, c.housePlayers); }},
        {"journal",
         [](ServerConfig& c, const std::string& v) { return parseSwitch(v, c.journal); }},
        {"quiet", [](ServerConfig& c, const std::string& v) { return parseSwitch(v, c.quiet); }},
        {"store", parseStoreKind},
        {"postgres", text(&ServerConfig::postgres)},
        {"postgres-password", text(&ServerConfig::postgresPassword)},
        {"server-id", text(&ServerConfig::serverId)},
        {"redis", text(&ServerConfig::redis)},
        {"redis-prefix", text(&ServerConfig::redisPrefix)},
    };
    return table;
}

// Null when there is no such setting; splitFlags() also uses this to tell whether `--no-x` is a
// switch.
const Option* findOption(const std::string& name) {
    for (const Option& o : options())
        if (name == o.name) return &o;
    return nullptr;
}

// `where` opens the message, as in "command line: bad value '70000' for 'game-port'".
bool apply(ServerConfig& c, const std::string& key, const std::string& value, const char* where,
           std::string& error) {
    const Option* o = findOption(key);
    if (!o) {
        error = std::string(where) + ": unknown setting '" + key + "'";
        return false;
    }
    if (!o->set(c, value)) {
        error = std::string(where) + ": bad value '" + value + "' for '" + key + "'";
        return false;
    }
    return true;
}

// Dropping \r lets files with Windows line ends work, since the file is read in binary. For " a b
// " the ends are 1 and 3, so three characters from 1 give "a b".
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

bool loadFile(const std::string& path, ServerConfig& c, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return applyConfigText(text, path, c, error);
}

// Splits the command line into (key, value) pairs: --key value, --key=value,
// --no-key (a switch off) and --quiet.
bool splitFlags(const std::vector<std::string>& args,
                std::vector<std::pair<std::string, std::string>>& out, std::string& error,
                bool& help) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns false with `error` untouched; only `help` tells the caller that this is no
        // mistake.
        if (a == "--help" || a == "-h") {
            help = true;
            return false;
        }
        if (a.rfind("--", 0) != 0) {
            error = "unexpected argument '" + a + "'";
            return false;
        }
        std::string key = a.substr(2);
        size_t eq = key.find('=');
        if (eq != std::string::npos) {
            // Cut at the first '=', so the value may hold more of them: `--postgres=host=db
            // dbname=x` gives "postgres" and "host=db dbname=x".
            out.emplace_back(key.substr(0, eq), key.substr(eq + 1));
        } else if (key.rfind("no-", 0) == 0 && findOption(key.substr(3))) {
            // `--no-game` becomes game = off. When the rest names no setting the flag falls
            // through to the branches below, and apply() later refuses it as unknown.
            out.emplace_back(key.substr(3), "off");
        } else if (key == "quiet") {
            // Takes no value, so the argument after `--quiet` is left alone; `--quiet=off` was
            // already handled by the '=' branch.
            out.emplace_back(key, "on");
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, even with leading dashes, and the
            // loop then skips it.
            out.emplace_back(key, args[++i]);
        } else {
            error = "flag " + a + " needs a value";
            return false;
        }
    }
    return true;
}

// True for a regular file only, so a directory of that name does not count as a settings file.
bool fileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// Applies the lines in order, so a key given twice keeps its last value. Lines before a bad one
// have already changed `c`, which is why loadConfig() works on a copy of its own.
bool applyConfigText(const std::string& text, const std::string& name, ServerConfig& c,
                     std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A '#' starts a comment anywhere in the line, so no value can hold one. "game-port = 6301
        // # second" becomes "game-port = 6301", then the key "game-port" and the value "6301".
        line = trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        size_t eq = line.find('=');
        std::string where = name + ":" + std::to_string(number);
        if (eq == std::string::npos) {
            error = where + ": expected key = value";
            return false;
        }
        if (!apply(c, trim(line.substr(0, eq)), trim(line.substr(eq + 1)), where.c_str(), error))
            return false;
    }
    return true;
}

// loadConfig() starts from a default-constructed object, so these values hold wherever neither the
// file nor a flag says otherwise.
ServerConfig::ServerConfig() {
    gateway.port = protocol::kGatewayPort;
    game.port = protocol::kDefaultGameServerPort;
    ranking.port = protocol::kRankingPort;
    http.port = protocol::kDefaultFileStorePort;
    lookupHost = protocol::kDefaultGatewayHost;
    lookupLetters = std::string(protocol::kDefaultLookupLetters);
    lookupOffset = protocol::kDefaultLookupOffset;
    frameWord = protocol::kDefaultFrameWord;
}

// On false, `out` is unchanged, and `helpWanted` tells a request for help from an error.
bool loadConfig(const std::vector<std::string>& args, ServerConfig& out, std::string& error,
                bool& helpWanted) {
    helpWanted = false;
    std::vector<std::pair<std::string, std::string>> flags;
    if (!splitFlags(args, flags, error, helpWanted)) return false;

    // The file is found through the command line, so those two come first.
    ServerConfig c;
    for (auto& [k, v] : flags)
        if ((k == "config" || k == "data-dir") && !apply(c, k, v, "command line", error))
            return false;
    std::string file = c.configFile;
    // The default file may be absent without complaint, but a file named by `config` must be
    // readable or the load fails.
    if (file.empty() && fileExists(c.dataDir + "/fivara-server.conf"))
        file = c.dataDir + "/fivara-server.conf";
    if (!file.empty() && !loadFile(file, c, error)) return false;
    // Applied again in full, because the file may have overwritten the two taken early. With
    // game-port 6301 in the file and 6302 as a flag, 6302 stands.
    for (auto& [k, v] : flags)
        if (!apply(c, k, v, "command line", error)) return false;
    // Checked only now, since `store` may come from the file and `postgres` from a flag, in either
    // order.
    if (c.store == ServerConfig::StoreKind::Postgresql && c.postgres.empty()) {
        error = "store = postgresql needs postgres (a connection string)";
        return false;
    }
    if (c.lookupLetters.size() != 26) {
        error = "lookup-letters must hold 26 letters";
        return false;
    }
    // Records the file really used, empty when there was none, whatever a `config` line inside the
    // file said.
    c.configFile = file;
    out = c;
    return true;
}

// The defaults in parentheses are written by hand, so a changed default must be changed here too.
// Some settings of options(), such as frame-word and lookup-letters, work without being listed.
const char* configUsage() {
    return "usage: fivara-server [--flag value]...\n"
           "  --data-dir DIR         where the database and fivara-server.conf live (.)\n"
           "  --config FILE          settings file (DIR/fivara-server.conf when present)\n"
           "  --bind ADDRESS         address every service listens on (127.0.0.1)\n"
           "  --log FILE             append the log here (standard error)\n"
           "  --gateway-port N       gateway (6200); --no-gateway switches it off\n"
           "  --game-port N          game server (6300); --no-game\n"
           "  --ranking-port N       ranking service (6600); --no-ranking\n"
           "  --http-port N          lookup file endpoint (6280); --no-http\n"
           "  --advertise-address A  game server address the gateway hands out\n"
           "  --advertise-port N     game server port the gateway hands out\n"
           "  --forbidden-words FILE words no nickname may hold (DIR/forbidden-words.txt)\n"
           "  --service-contact TEXT customer-service contact shown to players\n"
           "  --idle-exit MINUTES    stop after this long with no connection (0: never)\n"
           "  --login-timeout S, --idle-timeout S, --service-idle-timeout S\n"
           "  --frame-timeout S, --rate-limit N, --rate-burst N, --quiet\n"
           "  --max-connections N, --max-connections-per-address N\n"
           "  --store-busy-timeout S  how long a write waits for a store held elsewhere\n"
           "  --turn-seconds S (30), --answer-seconds S (10), --grace-seconds S (60)\n"
           "  --house-wait-seconds S (10), --no-house-players  the referee's clocks and\n"
           "                         the computer players for lone players\n"
           "  --journal on|off (on) keep running games through a kill of the server\n"
           "  --store sqlite|postgresql (sqlite)  DIR/fivara-server.db, or a PostgreSQL\n"
           "                         database that several game servers share:\n"
           "  --postgres CONNINFO    its libpq connection string (host=... dbname=...)\n"
           "  --postgres-password P  its password (or PGPASSWORD, ~/.pgpass); never logged\n"
           "  --server-id NAME       this game server among several (ADDRESS:GAME-PORT)\n"
           "  --redis HOST:PORT      the Redis of several servers (none: a lone server)\n"
           "  --redis-prefix TEXT    its keys' and channels' prefix (fivara:)\n"
           "Port 0 picks a free port; the log names the ports bound.\n";
}

}  // namespace server
