#include "protocol/Gateway.h"

namespace protocol {

void encode(ByteWriter& w, const GatewayRequest& m) {
    w.text(m.packageName, 64);
    w.i32(m.gameId);
}

bool decode(ByteReader& r, GatewayRequest& m) {
    GatewayRequest out;
    if (!r.text(out.packageName, 64) || !r.i32(out.gameId)) return false;
    m = std::move(out);
    return true;
}

void encode(ByteWriter& w, const GatewayReply& m) {
    for (uint8_t b : m.address) w.u8(b);
    w.u16(m.port);
}

bool decode(ByteReader& r, GatewayReply& m) {
    GatewayReply out;
    for (uint8_t& b : out.address) r.u8(b);
    r.u16(out.port);
    if (!r.ok()) return false;
    bool noAddress = (out.address[0] | out.address[1] | out.address[2] | out.address[3]) == 0;
    if (noAddress || out.port == 0) return false;
    m = out;
    return true;
}

bool decodeGatewayRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                 GatewayRequest& m) {
    ByteReader r(payload);
    return decode(r, head) && head.command == kCmdGateway &&
           r.remaining() == kGatewayRequestBytes && decode(r, m) && m.gameId >= 0;
}

bool decodeGatewayReplyPayload(std::span<const uint8_t> payload, message_head& head,
                               GatewayReply& m) {
    ByteReader r(payload);
    return decode(r, head) && head.command == kCmdGateway && decode(r, m);
}

}  // namespace protocol
