/*
 * Writes and reads the message head and the routing prefix, and joins or splits payloads around
 * them. splitPayload takes off the head, and for a routed message splitRouted then takes the
 * prefix off what is left. The bodies they return are views into the caller's buffer, which must
 * outlive them.
 */
#include "protocol/MessageHead.h"

namespace protocol {

void encode(ByteWriter& w, const message_head& h) {
    w.u8(h.lead0);
    w.u8(h.lead1);
    w.u16(h.command);
}

bool decode(ByteReader& r, message_head& h) {
    message_head out;
    if (!r.u8(out.lead0) || !r.u8(out.lead1) || !r.u16(out.command)) return false;
    h = out;
    return true;
}

void encode(ByteWriter& w, const RoutingPrefix& p) {
    w.i32(p.roomId);
    w.i32(p.deskId);
    w.u32(p.userId);
}

bool decode(ByteReader& r, RoutingPrefix& p) {
    RoutingPrefix out;
    if (!r.i32(out.roomId) || !r.i32(out.deskId) || !r.u32(out.userId)) return false;
    p = out;
    return true;
}

// Sets just the command; the two lead bytes keep the defaults of message_head.
std::vector<uint8_t> makePayload(uint16_t command, std::span<const uint8_t> body) {
    ByteWriter w;
    message_head head;
    head.command = command;
    encode(w, head);
    w.bytes(body);
    return w.take();
}

bool splitPayload(std::span<const uint8_t> payload, message_head& head,
                  std::span<const uint8_t>& body) {
    ByteReader r(payload);
    if (!decode(r, head)) return false;
    body = payload.subspan(kHeadBytes);
    return true;
}

// Expects the body that splitPayload returned, not the whole payload. If nothing follows the
// prefix, body comes back empty.
bool splitRouted(std::span<const uint8_t> afterHead, RoutingPrefix& route,
                 std::span<const uint8_t>& body) {
    ByteReader r(afterHead);
    if (!decode(r, route)) return false;
    body = afterHead.subspan(kRoutingPrefixBytes);
    return true;
}

}  // namespace protocol
