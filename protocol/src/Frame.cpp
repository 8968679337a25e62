/*
 * Wraps payloads in frames, a little-endian 32-bit length followed by the scrambled payload, and
 * recovers them from a stream cut at arbitrary points. FrameReader::take keeps its progress in
 * members between calls and moves the caller's span past the bytes it used, so the caller passes
 * the rest in again. A length over the cap sets broken_, and from then on take reports TooLong
 * without reading.
 */
#include "protocol/Frame.h"

#include <algorithm>

#include "protocol/Scramble.h"

namespace protocol {

uint32_t readLength(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void writeLength(uint8_t* p, uint32_t n) {
    p[0] = static_cast<uint8_t>(n);
    p[1] = static_cast<uint8_t>(n >> 8);
    p[2] = static_cast<uint8_t>(n >> 16);
    p[3] = static_cast<uint8_t>(n >> 24);
}

LengthVerdict checkLength(uint32_t n, size_t cap) {
    if (n > cap) return LengthVerdict::TooLong;
    if (n < kMinPayload) return LengthVerdict::Discard;
    return LengthVerdict::Ok;
}

std::vector<uint8_t> encodeFrame(std::span<const uint8_t> payload, uint32_t word) {
    std::vector<uint8_t> frame(kLengthBytes + payload.size());
    writeLength(frame.data(), static_cast<uint32_t>(payload.size()));
    std::copy(payload.begin(), payload.end(), frame.begin() + kLengthBytes);
    scramble(frame.data() + kLengthBytes, payload.size(), word);
    return frame;
}

// Works in place, so the vector must already hold kLengthBytes spare bytes before the payload.
// With fewer, the subtraction would wrap round.
void sealFrame(std::vector<uint8_t>& frame, uint32_t word) {
    size_t n = frame.size() - kLengthBytes;
    writeLength(frame.data(), static_cast<uint32_t>(n));
    scramble(frame.data() + kLengthBytes, n, word);
}

FrameReader::Event FrameReader::take(std::span<const uint8_t>& data) {
    if (broken_) return Event::TooLong;
    // haveLength_ stays at kLengthBytes while a payload is being gathered, so later calls skip
    // this block.
    if (haveLength_ < kLengthBytes) {
        size_t part = std::min(kLengthBytes - haveLength_, data.size());
        std::copy_n(data.begin(), part, lengthBytes_ + haveLength_);
        haveLength_ += part;
        data = data.subspan(part);
        if (haveLength_ < kLengthBytes) return Event::NeedMore;
        need_ = readLength(lengthBytes_);
        // Checked before the payload buffer grows by a single byte.
        if (need_ > cap_) {
            broken_ = true;
            return Event::TooLong;
        }
        payload_.clear();
        payload_.reserve(need_);
    }
    size_t part = std::min<size_t>(need_ - payload_.size(), data.size());
    payload_.insert(payload_.end(), data.begin(), data.begin() + part);
    data = data.subspan(part);
    if (payload_.size() < need_) return Event::NeedMore;
    // Makes the next call start on a new length. payload_ keeps its bytes until that length is
    // complete and clear() runs.
    haveLength_ = 0;
    // A too short payload is dropped after its bytes are consumed, which keeps the stream lined up
    // on the next frame.
    if (checkLength(need_, cap_) == LengthVerdict::Discard) return Event::Discarded;
    unscramble(payload_.data(), payload_.size(), word_);
    return Event::Payload;
}

}  // namespace protocol
