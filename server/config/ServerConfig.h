#pragma once
// Settings of fivara-server: built-in defaults (those of protocol/Defaults.h,
// so a fresh checkout's game finds this server on 127.0.0.1), then the file
// fivara-server.conf, then the command line; each later source wins.
//
// The file holds `key = value` lines; '#' starts a comment. The keys are the
// long flag names without the leading dashes (data-dir, bind, gateway-port,
// ...); the switches take on/off.
#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct ServiceSwitch {
    bool enabled = true;
    uint16_t port = 0;
};

struct ServerConfig {
    std::string dataDir = ".";
    std::string bind = "127.0.0.1";
    std::string configFile;  // empty: <data-dir>/fivara-server.conf when it exists
    std::string logFile;     // empty: standard error

    ServiceSwitch gateway;
    ServiceSwitch game;
    ServiceSwitch ranking;
    ServiceSwitch http;

    // What the gateway hands out: the game server's address and port. An
    // empty address means the bind address (127.0.0.1 when bound to all);
    // port 0 means the port this process's game server listens on.
    std::string advertiseAddress;
    uint16_t advertisePort = 0;

    // The gateway host name the game looks up, and the address its lookup
    // file on the HTTP endpoint gives (empty: as advertiseAddress).
    std::string lookupHost;
    std::string lookupAddress;
    std::string lookupLetters;
    uint8_t lookupOffset = 0;

    // The nickname word list (empty: <data-dir>/forbidden-words.txt when it
    // exists) and the customer-service contact of the extended login reply.
    std::string forbiddenWordsFile;
    std::string serviceContact;

    uint32_t frameWord = 0;
    int loginTimeoutSeconds = 60;
    int idleTimeoutSeconds = 45;
    int serviceIdleTimeoutSeconds = 10;
    int frameTimeoutSeconds = 10;  // a frame begun must be whole within this
    double rateLimit = 20;  // messages per second and connection; 0 = off
    double rateBurst = 40;
    size_t maxConnections = 10000;
    size_t maxConnectionsPerAddress = 64;  // open at once from one peer address
    double storeBusySeconds = 5;  // how long a write waits for a store another process holds
    double idleExitMinutes = 0;  // 0: run until stopped
    // The referee's clocks, in seconds, and the house players (on for the
    // embedded server; a public server switches them off).
    double turnSeconds = 30;
    double answerSeconds = 10;
    double graceSeconds = 60;
    double houseWaitSeconds = 10;
    bool housePlayers = true;
    // The table journal that lets running games survive a kill
    // (docs/protocol.md, "Restart").
    bool journal = true;
    bool quiet = false;

    // The store: the SQLite file fivara-server.db in the data directory, or
    // a PostgreSQL database that several game servers share (docs/protocol.md,
    // "The store"). The password is kept apart from the connection string so
    // that the string can be logged; it never is.
    enum class StoreKind { Sqlite, Postgresql };
    StoreKind store = StoreKind::Sqlite;
    std::string postgres;          // a libpq connection string or URI
    std::string postgresPassword;  // empty: libpq's own (PGPASSWORD, ~/.pgpass)
    // This game server's name among several (empty: "<advertised address>:
    // <game port>"); the journal, desk ids and result keys are its own.
    std::string serverId;
    // The Redis that carries what crosses servers (docs/protocol.md,
    // "Several servers"), as host:port (empty: a lone server), with the
    // prefix of its keys and channels.
    std::string redis;
    std::string redisPrefix = "fivara:";

    ServerConfig();
};

// Reads the file, then the flags over it. Returns false with `error` set
// (an unknown key or flag, a bad number, an unreadable named file); --help
// sets `helpWanted` and returns false with an empty error.
bool loadConfig(const std::vector<std::string>& args, ServerConfig& out, std::string& error,
                bool& helpWanted);
const char* configUsage();
// The lines of a settings file (named `name` in errors) applied over `c`;
// false with `error` at the first bad line.
bool applyConfigText(const std::string& text, const std::string& name, ServerConfig& c,
                     std::string& error);

}  // namespace server
