// The game server's front door against real loopback sockets: heartbeat
// echo, caps, time-outs, the rate limit and what is refused before login.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "front/FrontDoor.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"

namespace server::test {
namespace {

constexpr uint16_t kHeartbeat = protocol::kCmdHeartbeat;

class FrontDoorTest : public ::testing::Test {
  protected:
    TempDir dir;
    ServerConfig config = testConfig(dir.path());
};

TEST_F(FrontDoorTest, HeartbeatIsEchoedAlsoWhenFramesArriveTogetherOrInPieces) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    ASSERT_TRUE(peer.connected());

    // Two frames in one write.
    auto one = protocol::encodeFrame(headed(kHeartbeat), protocol::kDefaultFrameWord);
    auto two = one;
    two.insert(two.end(), one.begin(), one.end());
    ASSERT_TRUE(peer.sendRaw(two));
    for (int i = 0; i < 2; ++i) {
        auto reply = peer.readPayload();
        ASSERT_TRUE(reply);
        EXPECT_EQ(*reply, headed(kHeartbeat));
    }

    // A length prefix in two pieces, the payload after a pause.
    ASSERT_TRUE(peer.sendRaw({one.begin(), one.begin() + 2}));
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(peer.sendRaw({one.begin() + 2, one.end()}));
    auto reply = peer.readPayload();
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), kHeartbeat);
}

TEST_F(FrontDoorTest, FrameAboveTheCapBeforeLoginDropsOnTheLengthAlone) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();

    // A frame of exactly the cap is read and answered...
    TestPeer atCap(s->gamePort());
    std::vector<uint8_t> body(protocol::kMaxPayloadBeforeLogin - protocol::kHeadBytes, 0x55);
    ASSERT_TRUE(atCap.sendPayload(headed(kHeartbeat, body)));
    auto reply = atCap.readPayload();
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), kHeartbeat);

    // ...one byte more is dropped as soon as the length prefix is in: no
    // payload byte is sent, so the server cannot be waiting to read one.
    TestPeer above(s->gamePort());
    uint8_t length[4];
    protocol::writeLength(length, protocol::kMaxPayloadBeforeLogin + 1);
    ASSERT_TRUE(above.sendRaw({length, length + 4}));
    EXPECT_TRUE(above.closedWithin(2000ms));

    // Any 32-bit length is refused the same way.
    TestPeer huge(s->gamePort());
    ASSERT_TRUE(huge.sendRaw({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(huge.closedWithin(2000ms));
}

TEST_F(FrontDoorTest, LoginTimeOutDropsAConnectionThatOnlySendsHeartbeats) {
    config.loginTimeoutSeconds = 1;
    config.idleTimeoutSeconds = 60;
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    auto start = std::chrono::steady_clock::now();
    // Heartbeats keep a connection from idling but do not stand in for a login.
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() - start < 5s) {
        peer.sendPayload(headed(kHeartbeat));
        closed = !peer.readPayload(500ms).has_value();
        if (!closed) std::this_thread::sleep_for(200ms);
    }
    auto lived = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(closed);
    EXPECT_GE(lived, 900ms);
    EXPECT_LT(lived, 4s);
}

TEST_F(FrontDoorTest, SilentConnectionIsDroppedAtTheIdleTimeOut) {
    config.loginTimeoutSeconds = 60;
    config.idleTimeoutSeconds = 1;
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    EXPECT_TRUE(peer.closedWithin(4000ms));
}

TEST_F(FrontDoorTest, CommandsBeforeLoginAreRefusedByClosing) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    // A move, the room list, log-out, profile, the gateway's own command.
    for (uint16_t command : {0x4022, 0xB101, 0xA002, 0xC001, 0x1010, 0x0000}) {
        SCOPED_TRACE(command);
        TestPeer peer(s->gamePort());
        ASSERT_TRUE(peer.sendPayload(headed(command, std::vector<uint8_t>(16, 0))));
        auto rest = peer.readAll(2000ms);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_TRUE(rest->empty()) << "answered";
    }
}

TEST_F(FrontDoorTest, LoginWithoutADeviceIdIsAnsweredRefusedAndTheConnectionStays) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdLogin, std::vector<uint8_t>(280, 0))));
    auto reply = peer.readPayload();
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), protocol::kCmdLoginRefused);
    ASSERT_TRUE(peer.sendPayload(headed(kHeartbeat)));
    reply = peer.readPayload();
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), kHeartbeat);
}

TEST_F(FrontDoorTest, ShortPayloadsAreSkippedAndTheStreamGoesOn) {
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    ASSERT_TRUE(peer.sendPayload({1, 1, 5}));  // three bytes: no head
    ASSERT_TRUE(peer.sendPayload({}));         // empty frame
    ASSERT_TRUE(peer.sendPayload(headed(kHeartbeat)));
    auto reply = peer.readPayload();
    ASSERT_TRUE(reply);
    EXPECT_EQ(commandOf(*reply), kHeartbeat);
}

TEST_F(FrontDoorTest, FloodAboveTheRateLimitDropsTheConnection) {
    config.rateLimit = 5;
    config.rateBurst = 5;
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gamePort());
    std::vector<uint8_t> flood;
    for (int i = 0; i < 20; ++i) {
        auto f = protocol::encodeFrame(headed(kHeartbeat), protocol::kDefaultFrameWord);
        flood.insert(flood.end(), f.begin(), f.end());
    }
    ASSERT_TRUE(peer.sendRaw(flood));
    auto answered = peer.readAll(2000ms);
    ASSERT_TRUE(answered) << "still open";
    // At most the burst is answered (8 bytes a frame); what was still queued
    // when the connection closed may be lost with it.
    EXPECT_LE(answered->size(), 5u * 8u);
}

}  // namespace
}  // namespace server::test

namespace server::test {
namespace {

TEST(ConnectionCapTest, ConnectionsAboveTheServerWideCapAreClosedAtOnce) {
    TempDir dir;
    ServerConfig config = testConfig(dir.path());
    config.maxConnections = 2;
    RunningServer s(config);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer first(s->gamePort());
    TestPeer second(s->rankingPort());
    ASSERT_TRUE(first.sendPayload(headed(protocol::kCmdHeartbeat)));
    ASSERT_TRUE(first.readPayload());
    std::this_thread::sleep_for(100ms);  // the second is accepted too
    TestPeer third(s->gamePort());
    EXPECT_TRUE(third.closedWithin(2000ms));
    // The first still works.
    ASSERT_TRUE(first.sendPayload(headed(protocol::kCmdHeartbeat)));
    EXPECT_TRUE(first.readPayload());
}

}  // namespace
}  // namespace server::test
