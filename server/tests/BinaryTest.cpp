// The fivara-server binary itself: it reports the ports it bound in its log,
// stops cleanly on SIGTERM, and stops by itself after its idle time.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>

#include "ServerProcess.h"
#include "TestPeer.h"
#include "protocol/Gateway.h"

namespace server::test {
namespace {

using looptest::ServerProcess;

TEST(BinaryTest, SigtermClosesConnectionsAndExitsCleanly) {
    ServerProcess server;
    uint16_t game = server.port("game");
    ASSERT_NE(game, 0) << server.logText();
    TestPeer peer(game);
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdHeartbeat)));
    ASSERT_TRUE(peer.readPayload());

    ::kill(server.pid(), SIGTERM);
    EXPECT_EQ(server.waitExit(5s), 0);
    EXPECT_TRUE(peer.closedWithin(1000ms));
    std::string log = server.logText();
    EXPECT_NE(log.find("closed: shutdown"), std::string::npos) << log;
    EXPECT_NE(log.find("fivara-server stopped"), std::string::npos) << log;
}

TEST(BinaryTest, StopsByItselfAfterTheIdleTime) {
    ServerProcess server({"--idle-exit", "0.03"});  // 1.8 s
    ASSERT_NE(server.port("gateway"), 0) << server.logText();
    {
        // An open connection keeps it running past the idle time.
        TestPeer peer(server.port("game"));
        std::this_thread::sleep_for(2500ms);
        EXPECT_EQ(server.waitExit(0ms), -1);
    }
    EXPECT_EQ(server.waitExit(8s), 0) << server.logText();
}

TEST(BinaryTest, SwitchedOffServicesDoNotListen) {
    ServerProcess server({"--no-ranking", "--http", "off"});
    ASSERT_NE(server.port("game"), 0) << server.logText();
    std::string log = server.logText();
    EXPECT_EQ(log.find("ranking listening"), std::string::npos);
    EXPECT_EQ(log.find("http listening"), std::string::npos);
    ::kill(server.pid(), SIGINT);
    EXPECT_EQ(server.waitExit(5s), 0);
}

TEST(BinaryTest, BadFlagExitsWithUsage) {
    ServerProcess server({"--no-such-flag", "1"});
    EXPECT_EQ(server.waitExit(5s), 2);
}

}  // namespace
}  // namespace server::test
