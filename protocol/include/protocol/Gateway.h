#pragma once
// The gateway exchange (command 0x1010 on the gateway port): which game
// server serves a game. Bodies follow the message head.
//
// Request body (68 bytes):
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 64    | application package name, text                 |
// | 64     | 4     | game id, int32                                 |
//
// Reply body (6 bytes at least):
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 4     | game server's IPv4 address, network byte order |
// | 4      | 2     | its TCP port, uint16 little-endian             |
//
// Command 0x1012 on the same port asks which game server holds a friend
// table, for a join refused with "on another server". Request body (76
// bytes):
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 64    | application package name, text                 |
// | 64     | 4     | game id, int32                                 |
// | 68     | 8     | the table's join code, text, zero-terminated   |
//
// Its reply is command 0x1012 with the 0x1010 reply body; address and port
// are both 0 when no live server holds the code.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "protocol/Bytes.h"
#include "protocol/Commands.h"
#include "protocol/MessageHead.h"

namespace protocol {

struct GatewayRequest {
    static constexpr size_t kBytes = 68;
    std::string packageName;
    int32_t gameId = 0;
    bool operator==(const GatewayRequest&) const = default;
};
inline constexpr size_t kGatewayRequestBytes = 68;

struct GatewayReply {
    // The four address bytes in wire order (a.b.c.d is {a, b, c, d}).
    static constexpr size_t kBytes = 6;
    uint8_t address[4] = {};
    uint16_t port = 0;
    bool operator==(const GatewayReply&) const = default;
};
inline constexpr size_t kGatewayReplyBytes = 6;

// 0x1012: the 0x1010 request, then the code of the table looked for.
struct GatewayTableRequest {
    static constexpr size_t kBytes = 76;
    static constexpr size_t kCodeField = 8;
    std::string packageName;
    int32_t gameId = 0;
    std::string code;
    bool operator==(const GatewayTableRequest&) const = default;
};

void encode(ByteWriter& w, const GatewayRequest& m);
bool decode(ByteReader& r, GatewayRequest& m);
void encode(ByteWriter& w, const GatewayReply& m);
// Refuses a short body, and an address or port of 0: no server can be there.
bool decode(ByteReader& r, GatewayReply& m);
void encode(ByteWriter& w, const GatewayTableRequest& m);
// Refuses a code field without its terminator or holding anything but
// printable ASCII before it, and an empty code.
bool decode(ByteReader& r, GatewayTableRequest& m);

// Whole payloads, head included; `head` is filled whenever there is one.
// The gateway's reading of a request: command 0x1010, exactly a request body
// and a game id of 0 or more.
bool decodeGatewayRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                 GatewayRequest& m);
// The game's reading of a reply: command 0x1010 and a reply body (anything
// behind it is ignored).
bool decodeGatewayReplyPayload(std::span<const uint8_t> payload, message_head& head,
                               GatewayReply& m);
// The gateway's reading of a table request: command 0x1012, exactly a table
// request body and a game id of 0 or more.
bool decodeGatewayTableRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                      GatewayTableRequest& m);

// The game's reading of the answer to 0x1012: command 0x1012 and a reply
// body. `found` is false for the all-zero "no server holds it", in which case
// `m` is left as it was; any other address or port of 0 is refused.
bool decodeGatewayTableReplyPayload(std::span<const uint8_t> payload, message_head& head,
                                    GatewayReply& m, bool& found);

}  // namespace protocol
