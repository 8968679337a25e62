// The gateway's friend-table exchange (0x1012): the request's bytes, what the
// gateway refuses, and the reply read as a server or as "none".
#include <gtest/gtest.h>

#include <vector>

#include "WireImage.h"
#include "protocol/Catalogue.h"
#include "protocol/Gateway.h"
#include "protocol/MessageHead.h"

namespace {

using namespace protocol;
using wire::image;
using wire::le;
using wire::str;
using Bytes = std::vector<uint8_t>;

// Puts the message head in front of a body; the head takes four bytes, as the subspan(4) further
// down relies on.
Bytes headed(uint16_t command, const Bytes& body) {
    return makePayload(command, body);
}

// The body is 76 bytes: the package name from 0, gameId at 64 and eight bytes for the code at 68.
// The code is passed as raw bytes so that tests can build fields an encoder would not produce.
Bytes tableRequestImage(int32_t gameId, const Bytes& codeField) {
    return image(76, {{0, str("org.fivara.game")}, {64, le(gameId)}, {68, codeField}});
}

TEST(GatewayTableTest, TheRequestIsTheGameRequestThenTheCode) {
    GatewayTableRequest request{"org.fivara.game", 22, "482913"};
    ByteWriter w;
    encode(w, request);
    Bytes wire = tableRequestImage(22, str("482913"));
    EXPECT_EQ(w.take(), wire);

    message_head head;
    GatewayTableRequest got;
    ASSERT_TRUE(decodeGatewayTableRequestPayload(headed(kCmdGatewayTable, wire), head, got));
    EXPECT_EQ(got, request);
    EXPECT_EQ(head.command, kCmdGatewayTable);
    // A code of seven characters is the longest the field holds with its end.
    request.code = "1234567";
    // A new writer makes the second body start empty.
    w = ByteWriter();
    encode(w, request);
    ASSERT_TRUE(decodeGatewayTableRequestPayload(headed(kCmdGatewayTable, w.take()), head, got));
    EXPECT_EQ(got.code, "1234567");
}

TEST(GatewayTableTest, TheGatewayRefusesWhatIsNotATableRequest) {
    // A valid request that the cases below spoil in one respect each. The length must match
    // exactly here, so one extra byte is refused, unlike the bodies that may be longer. "12345678"
    // fills all eight bytes of the field and leaves no room for the closing zero.
    Bytes good = tableRequestImage(22, str("482913"));
    Bytes longer = good;
    longer.push_back(0);
    struct Case {
        const char* what;
        Bytes payload;
    } cases[] = {
        {"the game request's command", headed(kCmdGateway, good)},
        {"short", headed(kCmdGatewayTable, Bytes(good.begin(), good.end() - 1))},
        {"long", headed(kCmdGatewayTable, longer)},
        {"no game chosen", headed(kCmdGatewayTable, tableRequestImage(-1, str("482913")))},
        {"no code", headed(kCmdGatewayTable, tableRequestImage(22, {}))},
        {"code without its end", headed(kCmdGatewayTable, tableRequestImage(22, str("12345678")))},
        {"control byte", headed(kCmdGatewayTable, tableRequestImage(22, {'1', '\n', '3'}))},
        {"space", headed(kCmdGatewayTable, tableRequestImage(22, str("12 456")))},
        {"not ASCII", headed(kCmdGatewayTable, tableRequestImage(22, {'1', 0xC3, 0xA9}))},
    };
    for (const Case& c : cases) {
        message_head head;
        // The target starts with recognisable values so that the comparison below shows a refusal
        // did not touch it.
        GatewayTableRequest got{"kept", 5, "kept"};
        EXPECT_FALSE(decodeGatewayTableRequestPayload(c.payload, head, got)) << c.what;
        EXPECT_EQ(got, (GatewayTableRequest{"kept", 5, "kept"})) << c.what;
    }
}

// A reply is four address bytes and a port, low byte first: 0x9C, 0x18 is 0x189C, or 6300. All six
// bytes zero mean no server, which is a valid answer with found set to false; a zero address or
// zero port alone is refused.
TEST(GatewayTableTest, TheReplyNamesAServerOrNone) {
    struct Case {
        const char* what;
        Bytes payload;
        bool ok;
        bool found;
    } cases[] = {
        {"a server", headed(kCmdGatewayTable, {127, 0, 0, 1, 0x9C, 0x18}), true, true},
        {"a server, bytes behind", headed(kCmdGatewayTable, {127, 0, 0, 1, 0x9C, 0x18, 7}), true,
         true},
        {"none", headed(kCmdGatewayTable, Bytes(6, 0)), true, false},
        {"address without port", headed(kCmdGatewayTable, {127, 0, 0, 1, 0, 0}), false, false},
        {"port without address", headed(kCmdGatewayTable, {0, 0, 0, 0, 0x9C, 0x18}), false, false},
        {"short", headed(kCmdGatewayTable, Bytes(5, 0)), false, false},
        {"the game reply's command", headed(kCmdGateway, {127, 0, 0, 1, 0x9C, 0x18}), false,
         false},
    };
    for (const Case& c : cases) {
        message_head head;
        GatewayReply got;
        // Starts as the opposite of the expected result, so the check below passes only if the
        // decode sets it.
        bool found = !c.found;
        ASSERT_EQ(decodeGatewayTableReplyPayload(c.payload, head, got, found), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(found, c.found) << c.what;
        if (found) {
            EXPECT_EQ(got, (GatewayReply{{127, 0, 0, 1}, 6300})) << c.what;
        }
        // Refused payloads have left the loop by now, so this confirms that wellFormed agrees on
        // the accepted ones. It takes the body alone, hence the four head bytes are cut off.
        EXPECT_EQ(wellFormed(kCmdGatewayTable, Sender::Server,
                             std::span<const uint8_t>(c.payload).subspan(4)),
                  c.ok)
            << c.what;
    }
    // The plain 0x1010 reading still refuses the all-zero body.
    message_head head;
    GatewayReply got;
    EXPECT_FALSE(decodeGatewayReplyPayload(headed(kCmdGateway, Bytes(6, 0)), head, got));
}

}  // namespace
