// The gateway on loopback: the answer names this process's game server, and
// for a friend table's code this server when it holds the table; malformed
// requests are closed without an answer.
#include <gtest/gtest.h>

#include "TablePlayer.h"
#include "TestPeer.h"
#include "protocol/Defaults.h"
#include "protocol/FriendTable.h"
#include "protocol/Gateway.h"

namespace server::test {
namespace {

// The closing resize sets the size whatever the encoder wrote: it pads with zeros or cuts the
// tail. One helper therefore gives both the request the gateway answers and the 60- and 80-byte
// ones it has to close on.
std::vector<uint8_t> gatewayBody(int32_t gameId, size_t width = protocol::kGatewayRequestBytes) {
    protocol::ByteWriter w;
    protocol::encode(w, protocol::GatewayRequest{"org.fivara.game", gameId});
    auto body = w.take();
    body.resize(width, 0);
    return body;
}

// Nothing is resized here, so the body is just what the encoder writes; an empty code still gives
// an encoded request, which the malformed cases rely on.
std::vector<uint8_t> tableBody(const std::string& code) {
    protocol::ByteWriter w;
    protocol::encode(w, protocol::GatewayTableRequest{"org.fivara.game", 22, code});
    return w.take();
}

// The 0x1012 answer's body (address, port), or nothing when the gateway
// closed without one.
std::optional<std::vector<uint8_t>> tableServerOf(uint16_t gatewayPort, const std::string& code) {
    // The gateway closes after one answer, so a lookup needs a connection of its own.
    TestPeer peer(gatewayPort);
    if (!peer.sendPayload(headed(protocol::kCmdGatewayTable, tableBody(code)))) return {};
    auto reply = peer.readPayload();
    // A close and a wrong command both end as an empty optional. That equals no byte vector, so a
    // caller comparing with six zero bytes fails when the gateway did not answer at all.
    if (!reply || commandOf(*reply) != protocol::kCmdGatewayTable) return {};
    EXPECT_TRUE(peer.closedWithin(2000ms));
    return std::vector<uint8_t>(reply->begin() + 4, reply->end());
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
    // The four head bytes come before the body and are not part of the reply structure.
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
    // Neither value is what the test server listens on, so an answer built from the real socket
    // would fail the comparison below.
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

TEST(GatewayTest, AFriendTablesServerIsThisOneWhileItHoldsTheCode) {
    TempDir dir;
    ServerConfig c = testConfig(dir.path());
    // The host's game connection stays silent while the gateway is asked; an idle drop in that
    // time could end the table and make the first lookup fail.
    c.idleTimeoutSeconds = 60;
    RunningServer s(c);
    ASSERT_TRUE(s.started()) << s.error();
    // Four address bytes and two port bytes, all zero: an unknown code is answered, not met with a
    // close.
    const std::vector<uint8_t> none(6, 0);
    // The port goes low byte first, so 7000 would be 0x58, 0x1B.
    const std::vector<uint8_t> self{127, 0, 0, 1, static_cast<uint8_t>(s->gamePort()),
                                    static_cast<uint8_t>(s->gamePort() >> 8)};

    TablePlayer host(s->gamePort(), "device-host", 104);
    ASSERT_TRUE(host.loggedIn());
    ASSERT_TRUE(send(*host.peer, protocol::kCmdCreateFriendTable,
                     protocol::FriendTableCreate{3, host.userId, 104}));
    auto desk = host.next<protocol::_friend_desk_rsp>(protocol::kCmdFriendTableCreated);
    ASSERT_TRUE(desk);
    EXPECT_EQ(tableServerOf(s->gatewayPort(), desk->text), self);
    // Asks for a code that surely differs from the real one, even if the server happened to hand
    // out 000000.
    EXPECT_EQ(tableServerOf(s->gatewayPort(), desk->text == "000000" ? "000001" : "000000"),
              none);

    // Once the table has closed, its code is nobody's.
    ASSERT_TRUE(send(*host.peer, protocol::kCmdLeaveTable,
                     protocol::RoomAndUserRequest{104, host.userId}));
    // The gateway is asked over another connection, so without this wait the lookup could overtake
    // the leave request and still find the table.
    ASSERT_TRUE(host.waitFor(protocol::kCmdLeftTable));
    EXPECT_EQ(tableServerOf(s->gatewayPort(), desk->text), none);
}

TEST(GatewayTest, MalformedRequestsAreClosedUnanswered) {
    TempDir dir;
    RunningServer s(testConfig(dir.path()));
    ASSERT_TRUE(s.started()) << s.error();
    // The table request called short carries the plain gateway body, which has no code in it.
    struct Case {
        const char* name;
        std::vector<uint8_t> payload;
    } cases[] = {
        {"other command", headed(protocol::kCmdHeartbeat, gatewayBody(3))},
        {"short body", headed(protocol::kCmdGateway, gatewayBody(3, 60))},
        {"long body", headed(protocol::kCmdGateway, gatewayBody(3, 80))},
        {"no game chosen", headed(protocol::kCmdGateway, gatewayBody(-1))},
        {"table request, short", headed(protocol::kCmdGatewayTable, gatewayBody(3))},
        {"table request, no code", headed(protocol::kCmdGatewayTable, tableBody(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeer peer(s->gatewayPort());
        ASSERT_TRUE(peer.sendPayload(c.payload));
        // A missing result means the connection was still open after two seconds; an empty one
        // means it closed without sending a byte.
        auto rest = peer.readAll(2000ms);
        ASSERT_TRUE(rest) << "still open";
        EXPECT_TRUE(rest->empty());
    }
}

}  // namespace
}  // namespace server::test
