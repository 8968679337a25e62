// Settings: defaults, the file in the data directory, flags over the file.
#include <gtest/gtest.h>

#include <fstream>

#include "TestPeer.h"
#include "config/ServerConfig.h"
#include "protocol/Defaults.h"

namespace server::test {
namespace {

// Checks how settings are read, without starting a server: each test passes an argument list
// through load() to loadConfig, then compares the ServerConfig it filled or looks for a phrase in
// the error text. The helper supplies the help flag that loadConfig wants and drops its result.
// Tests that need a settings file write one into their own TempDir first and point the loader at
// it with --data-dir or --config.
bool load(const std::vector<std::string>& args, ServerConfig& c, std::string& error) {
    bool help = false;
    return loadConfig(args, c, error, help);
}

// An empty argument list leaves every field at its default. The ports and frame word are compared
// with the protocol constants, so a default changed on one side only fails here.
TEST(ConfigTest, DefaultsMatchTheGamesDefaults) {
    ServerConfig c;
    std::string error;
    ASSERT_TRUE(load({}, c, error)) << error;
    EXPECT_EQ(c.bind, "127.0.0.1");
    EXPECT_EQ(c.gateway.port, protocol::kGatewayPort);
    EXPECT_EQ(c.game.port, protocol::kDefaultGameServerPort);
    EXPECT_EQ(c.ranking.port, protocol::kRankingPort);
    EXPECT_EQ(c.http.port, protocol::kDefaultFileStorePort);
    EXPECT_EQ(c.frameWord, protocol::kDefaultFrameWord);
    EXPECT_TRUE(c.gateway.enabled && c.game.enabled && c.ranking.enabled && c.http.enabled);
}

TEST(ConfigTest, FileInTheDataDirectoryThenFlagsOverIt) {
    TempDir dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() reads it.
    std::ofstream(dir.path() + "/fivara-server.conf") << "# test\n"
                                                         "game-port = 7300\n"
                                                         "gateway-port = 7200  # comment\n"
                                                         "ranking = off\n"
                                                         "frame-word = 0x01020304\n"
                                                         "journal = off\n";
    ServerConfig c;
    std::string error;
    // game-port stands in both places, so 7301 from the flag must beat 7300 from the file, while
    // gateway-port keeps the file's 7200. Both spellings are used: a value as the next argument
    // and one after an equals sign.
    ASSERT_TRUE(load({"--data-dir", dir.path(), "--game-port=7301", "--no-http"}, c, error))
        << error;
    EXPECT_EQ(c.game.port, 7301);
    EXPECT_EQ(c.gateway.port, 7200);
    EXPECT_FALSE(c.ranking.enabled);
    EXPECT_FALSE(c.http.enabled);
    EXPECT_EQ(c.frameWord, 0x01020304u);
    EXPECT_FALSE(c.journal);
    ServerConfig flags;
    EXPECT_TRUE(flags.journal);  // on unless switched off
    ASSERT_TRUE(load({"--data-dir", dir.path(), "--journal", "off"}, flags, error)) << error;
    EXPECT_FALSE(flags.journal);
}

TEST(ConfigTest, TheStoreIsSqliteUnlessAPostgresqlDatabaseIsNamed) {
    ServerConfig c;
    EXPECT_EQ(c.store, ServerConfig::StoreKind::Sqlite);
    EXPECT_TRUE(c.serverId.empty());
    TempDir dir;
    std::ofstream(dir.path() + "/fivara-server.conf")
        << "store = postgresql\n"
           "postgres = host=127.0.0.1 port=5432 dbname=fivara user=fivara\n"
           "postgres-password = s3cret = with equals\n"
           "server-id = east\n";
    std::string error;
    ASSERT_TRUE(load({"--data-dir", dir.path()}, c, error)) << error;
    EXPECT_EQ(c.store, ServerConfig::StoreKind::Postgresql);
    EXPECT_EQ(c.postgres, "host=127.0.0.1 port=5432 dbname=fivara user=fivara");
    // Only the first equals sign parts name from value; later ones, and the spaces inside, belong
    // to the password. The connection string above relies on the same rule.
    EXPECT_EQ(c.postgresPassword, "s3cret = with equals");
    EXPECT_EQ(c.serverId, "east");
}

TEST(ConfigTest, TheFrontDoorsLimits) {
    ServerConfig c;
    std::string error;
    ASSERT_TRUE(load({}, c, error)) << error;
    EXPECT_EQ(c.maxConnectionsPerAddress, 64u);
    EXPECT_EQ(c.frameTimeoutSeconds, 10);
    EXPECT_EQ(c.storeBusySeconds, 5);
    // This loads into the c already filled above. The flags --frame-timeout and
    // --store-busy-timeout fill frameTimeoutSeconds and storeBusySeconds. Fractions are accepted,
    // and 0.25 is exact in binary, so comparing with EXPECT_EQ holds.
    ASSERT_TRUE(load({"--max-connections-per-address", "3", "--frame-timeout=2",
                      "--store-busy-timeout", "0.25"},
                     c, error))
        << error;
    EXPECT_EQ(c.maxConnectionsPerAddress, 3u);
    EXPECT_EQ(c.frameTimeoutSeconds, 2);
    EXPECT_EQ(c.storeBusySeconds, 0.25);
    // No cap of 0: a server that lets nobody in is a mistake, not a setting.
    EXPECT_FALSE(load({"--max-connections-per-address", "0"}, c, error));
}

TEST(ConfigTest, TheRefereesClocksAndHousePlayers) {
    ServerConfig c;
    std::string error;
    ASSERT_TRUE(load({}, c, error)) << error;
    EXPECT_EQ(c.turnSeconds, 30);
    EXPECT_EQ(c.answerSeconds, 10);
    EXPECT_EQ(c.graceSeconds, 60);
    EXPECT_EQ(c.houseWaitSeconds, 10);
    EXPECT_TRUE(c.housePlayers);
    ASSERT_TRUE(
        load({"--turn-seconds", "0.5", "--grace-seconds=5", "--no-house-players"}, c, error))
        << error;
    EXPECT_EQ(c.turnSeconds, 0.5);
    EXPECT_EQ(c.graceSeconds, 5);
    EXPECT_FALSE(c.housePlayers);
    ServerConfig zero;
    EXPECT_FALSE(load({"--turn-seconds", "0"}, zero, error));  // a clock that is always out
}

TEST(ConfigTest, BadInputIsReportedWithWhere) {
    TempDir dir;
    std::string file = dir.path() + "/bad.conf";
    struct Case {
        std::vector<std::string> args;
        // Written to bad.conf before the load; empty means the case writes no file and rests on
        // its arguments alone.
        std::string fileText;
        // A part of the error text, not the whole. For file errors it is the file name and line,
        // counted from 1 with blank lines included: the idle-exit case starts with an empty line,
        // so it expects bad.conf:2.
        const char* expected;
    } cases[] = {
        {{"--game-port", "70000"}, "", "bad value"},
        {{"--frobnicate", "1"}, "", "unknown setting"},
        {{"--game-port"}, "", "needs a value"},
        {{"--config", file}, "game-port 7300\n", "bad.conf:1"},
        {{"--config", file}, "\nidle-exit = soon\n", "bad.conf:2"},
        // Not a number at all, though the number reader takes it.
        {{"--config", file}, "turn-seconds = nan\n", "bad.conf:1"},
        {{"--rate-limit", "-nan"}, "", "bad value"},
        {{"--grace-seconds", "inf"}, "", "bad value"},
        {{"--config", dir.path() + "/missing.conf"}, "", "cannot read"},
        {{"--store", "mysql"}, "", "bad value"},
        {{"--store", "postgresql"}, "", "needs postgres"},
    };
    for (const Case& t : cases) {
        // Opening the stream truncates the file, so a case never sees the text of the one before
        // it and its line numbers stay right.
        if (!t.fileText.empty()) std::ofstream(file) << t.fileText;
        ServerConfig c;
        std::string error;
        EXPECT_FALSE(load(t.args, c, error));
        EXPECT_NE(error.find(t.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace server::test
