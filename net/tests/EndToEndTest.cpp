// The game's own transport against a real fivara-server on loopback.
#include <gtest/gtest.h>

#ifdef FIVARA_SERVER_BINARY
#include "LoopbackPeer.h"
#include "ServerProcess.h"
#include "engine/WorkerThreads.h"
#include "net/SocketThread.h"
#include "protocol/Gateway.h"

using namespace looptest;

namespace {

// Runs the client's transport against a live server process: the gateway names the game server,
// that connection is opened, and heartbeats travel out and back. Both tests store their settings
// process-wide with net::setNetConfig before a SocketThread exists, and put the defaults back once
// it has gone out of scope. Replies reach the handler only while the test calls
// socketDataDispatch, and it counts those of length 4, a bare message head without a body.
struct Heartbeats : SocketMessageHandler {
    int count = 0;
    void onSocketMessage(protocol::message_head* head, const uint8_t*, int length) override {
        if (head->command == protocol::kCmdHeartbeat && length == 4) ++count;
    }
};

TEST(EndToEnd, TheGatewayLeadsToTheGameServerAndHeartbeatsAreAnswered) {
    ServerProcess server;
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();
    const uint16_t game = server.port("game");
    net::NetConfig config = quickConfig();
    config.gatewayPort = gateway;
    net::setNetConfig(config);

    {
        SocketThread s;
        ASSERT_EQ(s.getGameSeverIP(22), 1) << server.logText();
        EXPECT_EQ(s.gameServerAddress(), "127.0.0.1");
        EXPECT_EQ(s.gameServerPort(), game);
        Heartbeats beats;
        s.setDispatch(&beats);
        // Each round sends one heartbeat and dispatches until the total reaches sent, giving up
        // after 400 turns of 5 ms, about two seconds.
        for (int sent = 1; sent <= 3; ++sent) {
            s.sendDate(protocol::kCmdHeartbeat, nullptr, 0);
            for (int i = 0; i < 400 && beats.count < sent; ++i) {
                s.socketDataDispatch(0);
                pause(5);
            }
        }
        EXPECT_EQ(beats.count, 3);
        EXPECT_TRUE(s.isConnected());
    }
    net::setNetConfig(net::NetConfig());
}

TEST(EndToEnd, TheLookupFileOfTheServerLeadsToTheGatewayAheadOfTheResolver) {
    // The server sits on 127.0.0.2 only, and the resolver says localhost is
    // 127.0.0.1: only the address file names the right gateway.
    ServerProcess server({"--lookup-host", "localhost"}, "127.0.0.2");
    const uint16_t gateway = server.port("gateway");
    ASSERT_NE(gateway, 0) << server.logText();
    net::NetConfig config = quickConfig();
    config.gatewayHost = "localhost";
    config.gatewayPort = gateway;
    // The file store is given by number, so fetching the address file needs no name lookup of its
    // own.
    config.fileStoreBase = "http://127.0.0.2:" + std::to_string(server.port("http")) + "/";
    net::setNetConfig(config);
    {
        SocketThread s;
        EXPECT_EQ(s.getGameSeverIP(22), 1) << server.logText();
        EXPECT_EQ(s.gameServerAddress(), "127.0.0.2");
        EXPECT_EQ(s.gameServerPort(), server.port("game"));
    }
    // A lookup by name can leave worker threads running after it has returned, so they are waited
    // for before the settings change again.
    engine::waitForWorkerThreads(10);
    net::setNetConfig(net::NetConfig());
}

}  // namespace
#endif
