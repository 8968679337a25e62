/*
 * Builds and reads the ranking messages, which have a header of their own with a mark, a command
 * and a body length. Both register decoders go through decodeRankingHeader first and read the body
 * after it has confirmed that the announced bytes are there.
 */
#include "protocol/Ranking.h"

namespace protocol {
namespace {

// Puts the mark at byte 2, the command at 4 and the length at 8. The length is taken on trust, so
// it must equal what the caller writes next.
void header(ByteWriter& w, uint8_t lead0, uint16_t mark, int32_t command, int32_t bodyLength) {
    w.u8(lead0);
    w.u8(1);
    w.u16(mark);
    w.i32(command);
    w.i32(bodyLength);
}

}  // namespace

std::vector<uint8_t> encodeRegisterRequest(const RegisterRequest& m) {
    ByteWriter w;
    header(w, 0, kRankingRequestMark, kRankingRegister, kRegisterRequestBytes);
    w.i32(m.gameNumber);
    w.text(m.deviceId, 48);
    return w.take();
}

std::vector<uint8_t> encodeRegisterReply(int32_t gameFlag) {
    ByteWriter w;
    header(w, 0, kRankingReplyMark, kRankingRegister, 4);
    w.i32(gameFlag);
    return w.take();
}

bool decodeRankingHeader(std::span<const uint8_t> payload, RankingHeader& h) {
    ByteReader r(payload);
    RankingHeader out;
    r.skip(2);
    r.u16(out.mark);
    r.i32(out.command);
    r.i32(out.bodyLength);
    // The sign is tested before the cast below, which would turn a negative length into a huge
    // one.
    if (!r.ok() || out.bodyLength < 0) return false;
    if (static_cast<size_t>(out.bodyLength) > r.remaining()) return false;
    h = out;
    return true;
}

bool decodeRegisterRequest(std::span<const uint8_t> payload, RegisterRequest& m) {
    RankingHeader h;
    if (!decodeRankingHeader(payload, h)) return false;
    if (h.command != kRankingRegister ||
        h.bodyLength != static_cast<int32_t>(kRegisterRequestBytes))
        return false;
    ByteReader r(payload.subspan(kRankingHeaderBytes));
    RegisterRequest out;
    r.i32(out.gameNumber);
    r.text(out.deviceId, 48);
    if (!r.ok()) return false;
    m = std::move(out);
    return true;
}

// Returns 0 for any failure, so a reply whose flag is 0 looks the same as one that couldn't be
// read.
int32_t decodeRegisterReply(std::span<const uint8_t> payload) {
    RankingHeader h;
    if (!decodeRankingHeader(payload, h)) return 0;
    if (h.mark != kRankingReplyMark || h.command != kRankingRegister || h.bodyLength != 4) return 0;
    ByteReader r(payload.subspan(kRankingHeaderBytes));
    int32_t flag = 0;
    return r.i32(flag) ? flag : 0;
}

}  // namespace protocol
