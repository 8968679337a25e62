#pragma once
// One frame on the wire, in either direction:
//
// | Offset | Width | Field                                                   |
// |--------|-------|---------------------------------------------------------|
// | 0      | 4     | payload length N, uint32 little-endian (payload only)   |
// | 4      | N     | payload, scrambled (Scramble.h); the length is not      |
//
// The length is checked against a cap before any byte of the payload is
// allocated; a length above it means the peer is broken or hostile and the
// connection is dropped. Payloads shorter than a message head (0 to 3 bytes)
// carry nothing a handler could read and are discarded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace protocol {

inline constexpr size_t kLengthBytes = 4;
inline constexpr size_t kMinPayload = 4;

uint32_t readLength(const uint8_t* p);
void writeLength(uint8_t* p, uint32_t n);

enum class LengthVerdict { Ok, Discard, TooLong };
LengthVerdict checkLength(uint32_t n, size_t cap);

// The whole frame for a payload: length prefix and the scrambled payload.
std::vector<uint8_t> encodeFrame(std::span<const uint8_t> payload, uint32_t word);

// Turns `frame` (4 bytes of room, then a plain payload) into the frame itself,
// in place: writes the length and scrambles the payload. Lets a message be
// built straight into its frame (makeFrame in Body.h).
void sealFrame(std::vector<uint8_t>& frame, uint32_t word);

// Incremental decoder for a byte stream: feed it whatever the socket gave,
// in pieces of any size, and take payloads out as they complete. One reader
// per connection, used by one thread at a time (the one that reads it).
class FrameReader {
  public:
    enum class Event {
        NeedMore,   // every given byte is consumed; no frame finished
        Payload,    // payload() holds one unscrambled payload
        Discarded,  // a frame of 0 to 3 payload bytes went by
        TooLong,    // the length is above the cap: close the connection
    };

    FrameReader(uint32_t word, size_t cap) : word_(word), cap_(cap) {}
    void setCap(size_t cap) { cap_ = cap; }

    // Consumes bytes from the front of `data` up to the end of at most one
    // frame; call again with what is left until it returns NeedMore.
    Event take(std::span<const uint8_t>& data);

    const std::vector<uint8_t>& payload() const { return payload_; }
    // True while part of a frame has arrived (a peer closing now lost data).
    bool midFrame() const { return haveLength_ > 0; }

  private:
    uint32_t word_;
    size_t cap_;
    uint8_t lengthBytes_[kLengthBytes] = {};
    size_t haveLength_ = 0;
    uint32_t need_ = 0;
    bool broken_ = false;  // a length above the cap was seen; the stream is done
    std::vector<uint8_t> payload_;
};

}  // namespace protocol
