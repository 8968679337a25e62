// The gateway on loopback: the answer names this process's game server;
// malformed requests are closed without an answer.
#include <gtest/gtest.h>

#include "TestPeer.h"
#include "protocol/Defaults.h"
#include "protocol/Gateway.h"

namespace server::test {
namespace {

std::vector<uint8_t> gatewayBody(int32_t gameId, size_t width = protocol::kGatewayRequestBytes) {
    protocol::ByteWriter w;
    protocol::encode(w, protocol::GatewayRequest{"org.fivara.game", gameId});
    auto body = w.take();
    body.resize(width, 0);
    return body;
}

TEST(GatewayTest, AnswersWithTheGameServersAddressAndPortThenCloses) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gatewayPort());
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdGateway, gatewayBody(3))));
    auto reply = peer.readPayload();
    ASSERT_TRUE(reply);
    ASSERT_EQ(commandOf(*reply), protocol::kCmdGateway);
    protocol::ByteReader r(std::span<const uint8_t>(*reply).subspan(4));
    protocol::GatewayReply answer;
    ASSERT_TRUE(protocol::decode(r, answer));
    EXPECT_EQ(std::vector<uint8_t>(answer.address, answer.address + 4),
              (std::vector<uint8_t>{127, 0, 0, 1}));
    EXPECT_EQ(answer.port, s->gamePort());
    EXPECT_TRUE(peer.closedWithin(2000ms));
}

TEST(GatewayTest, AdvertisedAddressAndPortComeFromTheConfig) {
    TempDir dir;
    ServerConfig c = testConfig(dir.path());
    c.advertiseAddress = "10.0.0.5";
    c.advertisePort = 7000;
    RunningServer s(c);
    ASSERT_TRUE(s.started()) << s.error();
    TestPeer peer(s->gatewayPort());
    ASSERT_TRUE(peer.sendPayload(headed(protocol::kCmdGateway, gatewayBody(22))));
    auto reply = peer.readPayload();
    ASSERT_TRUE(reply);
    // Address bytes 10, 0, 0, 5 and port 7000 = 0x1B58 little-endian.
    EXPECT_EQ(*reply, (std::vector<uint8_t>{1, 1, 0x10, 0x10, 10, 0, 0, 5, 0x58, 0x1B}));
}

TEST(GatewayTest, MalformedRequestsAreClosedUnanswered) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"other command", headed(protocol::kCmdHeartbeat, gatewayBody(3))},
        {"short body", headed(protocol::kCmdGateway, gatewayBody(3, 60))},
        {"long body", headed(protocol::kCmdGateway, gatewayBody(3, 80))},
        {"no game chosen", headed(protocol::kCmdGateway, gatewayBody(-1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeer peer(s->gatewayPort());
        ASSERT_TRUE(peer.sendPayload(c.payload));
        auto rest = peer.readAll(2000ms);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_TRUE(rest->empty());
    }
}

}  // namespace
}  // namespace server::test
