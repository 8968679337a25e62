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

void encode(ByteWriter& w, const GatewayRequest& m);
bool decode(ByteReader& r, GatewayRequest& m);
void encode(ByteWriter& w, const GatewayReply& m);
// Refuses a short body, and an address or port of 0: no server can be there.
bool decode(ByteReader& r, GatewayReply& m);

// Whole payloads, head included; `head` is filled whenever there is one.
// The gateway's reading of a request: command 0x1010, exactly a request body
// and a game id of 0 or more.
bool decodeGatewayRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                 GatewayRequest& m);
// The game's reading of a reply: command 0x1010 and a reply body (anything
// behind it is ignored).
bool decodeGatewayReplyPayload(std::span<const uint8_t> payload, message_head& head,
                               GatewayReply& m);

}  // namespace protocol
