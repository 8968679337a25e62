/*
 * Converts the request for a server's address, plain or with a table code, and the reply of four
 * address bytes and a port. The encode and decode pairs handle bodies, while the decode...Payload
 * functions start at the message head, check the command and then call them. The table request
 * begins with the plain one, and the table reply reuses the plain reply, with an all-zero body
 * meaning that no table was found.
 */
#include "protocol/Gateway.h"

#include <algorithm>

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
    // The OR is zero just when all four bytes are. An all-zero body is therefore refused here,
    // which is why the table reply looks for it before calling this.
    bool noAddress = (out.address[0] | out.address[1] | out.address[2] | out.address[3]) == 0;
    if (noAddress || out.port == 0) return false;
    m = out;
    return true;
}

void encode(ByteWriter& w, const GatewayTableRequest& m) {
    encode(w, GatewayRequest{m.packageName, m.gameId});
    w.text(m.code, GatewayTableRequest::kCodeField);
}

bool decode(ByteReader& r, GatewayTableRequest& m) {
    GatewayRequest head;
    if (!decode(r, head)) return false;
    // Read by hand rather than with text(): a field without a terminator is
    // not a code, not a code to cut short.
    uint8_t field[GatewayTableRequest::kCodeField] = {};
    // Reads the whole field even if the code ends early, so that the reader stops at the field's
    // end.
    for (uint8_t& b : field) r.u8(b);
    if (!r.ok()) return false;
    std::string code;
    bool ended = false;
    for (uint8_t b : field) {
        if (b == 0) {
            ended = true;
            break;
        }
        // Lets through printable ASCII without the space, '!' to '~'. The loop stops at the
        // terminator, so bytes after it are not tested.
        if (b < 0x21 || b > 0x7E) return false;
        code.push_back(static_cast<char>(b));
    }
    if (!ended || code.empty()) return false;
    m = GatewayTableRequest{std::move(head.packageName), head.gameId, std::move(code)};
    return true;
}

bool decodeGatewayRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                 GatewayRequest& m) {
    ByteReader r(payload);
    // The size must match exactly, so trailing bytes refuse the request. The gameId test comes
    // after m is filled, so m may have changed even when the result is false.
    return decode(r, head) && head.command == kCmdGateway &&
           r.remaining() == kGatewayRequestBytes && decode(r, m) && m.gameId >= 0;
}

bool decodeGatewayReplyPayload(std::span<const uint8_t> payload, message_head& head,
                               GatewayReply& m) {
    ByteReader r(payload);
    // Sets no upper limit on the size: bytes after the port are ignored.
    return decode(r, head) && head.command == kCmdGateway && decode(r, m);
}

bool decodeGatewayTableRequestPayload(std::span<const uint8_t> payload, message_head& head,
                                      GatewayTableRequest& m) {
    ByteReader r(payload);
    GatewayTableRequest out;
    if (!decode(r, head) || head.command != kCmdGatewayTable ||
        r.remaining() != GatewayTableRequest::kBytes || !decode(r, out) || out.gameId < 0)
        return false;
    m = std::move(out);
    return true;
}

bool decodeGatewayTableReplyPayload(std::span<const uint8_t> payload, message_head& head,
                                    GatewayReply& m, bool& found) {
    ByteReader r(payload);
    if (!decode(r, head) || head.command != kCmdGatewayTable) return false;
    if (r.remaining() < GatewayReply::kBytes) return false;
    // Looks at the body through the payload and leaves the reader where it is, so that decode
    // below starts at the same bytes.
    auto body = payload.subspan(r.offset(), GatewayReply::kBytes);
    bool allZero = std::all_of(body.begin(), body.end(), [](uint8_t b) { return b == 0; });
    // Not finding a table counts as a successful decode. m is left alone here, so the caller must
    // look at found before using it.
    if (allZero) {
        found = false;
        return true;
    }
    if (!decode(r, m)) return false;
    found = true;
    return true;
}

}  // namespace protocol
