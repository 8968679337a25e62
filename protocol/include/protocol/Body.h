#pragma once
// What every message body shares: the ranges of board values, whole-body
// helpers, and lists of fixed-size records.
//
// Each record or body is a plain struct with `static constexpr size_t kBytes`
// (its layout's width) and a pair of free functions
//     void encode(ByteWriter&, const T&);   // writes exactly kBytes
//     bool decode(ByteReader&, T&);         // reads exactly kBytes
// decode refuses a body shorter than its layout and any value outside its
// range, and leaves the target untouched when it refuses. Bytes after the
// layout are not looked at (the server may grow a body). Fields the game
// does not read are written as zero and skipped on reading.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/Bytes.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"

namespace protocol {

inline constexpr int32_t kBoardSize = 15;
inline constexpr int32_t kNoPoint = -1;  // "no move" in a last-move field

inline constexpr bool validCoord(int32_t v) {
    return v >= 0 && v < kBoardSize;
}
inline constexpr bool validCoordOrNone(int32_t v) {
    return v == kNoPoint || validCoord(v);
}
inline constexpr bool validSeat(int32_t s) {
    return s == 0 || s == 1;
}
// On the wire a stone is 1 for Black (seat 0) and 2 for White (seat 1).
inline constexpr bool validStone(int32_t s) {
    return s == 1 || s == 2;
}
inline constexpr bool validCell(int32_t c) {
    return c >= 0 && c <= 2;
}
inline constexpr bool validPhrase(int32_t p) {
    return p >= 1 && p <= 7;
}

// One body on its own.
template <class T>
std::vector<uint8_t> encodeBody(const T& m) {
    ByteWriter w(T::kBytes);
    encode(w, m);
    return w.take();
}

template <class T>
bool decodeBody(std::span<const uint8_t> body, T& m) {
    ByteReader r(body);
    return decode(r, m);
}

namespace detail {
template <class T>
std::vector<uint8_t> writeMessage(size_t lead, uint16_t command, const RoutingPrefix* route,
                                  const T& m) {
    ByteWriter w(lead + kHeadBytes + (route ? kRoutingPrefixBytes : 0) + T::kBytes);
    w.zeros(lead);
    encode(w, message_head{1, 1, command});
    if (route) encode(w, *route);
    encode(w, m);
    return w.take();
}
}  // namespace detail

// A whole payload: message head, then the body.
template <class T>
std::vector<uint8_t> makeMessage(uint16_t command, const T& m) {
    return detail::writeMessage(0, command, nullptr, m);
}

// A whole payload of a table message the client sends: head, routing
// prefix, body.
template <class T>
std::vector<uint8_t> makeTableMessage(uint16_t command, const RoutingPrefix& route, const T& m) {
    return detail::writeMessage(0, command, &route, m);
}

// A whole frame (length, scrambled payload) of one message, built in a
// single allocation.
template <class T>
std::vector<uint8_t> makeFrame(uint16_t command, const T& m, uint32_t word) {
    std::vector<uint8_t> frame = detail::writeMessage(kLengthBytes, command, nullptr, m);
    sealFrame(frame, word);
    return frame;
}

// The same for a table message the client sends, with its routing prefix.
template <class T>
std::vector<uint8_t> makeTableFrame(uint16_t command, const RoutingPrefix& route, const T& m,
                                    uint32_t word) {
    std::vector<uint8_t> frame = detail::writeMessage(kLengthBytes, command, &route, m);
    sealFrame(frame, word);
    return frame;
}

// Records in a list message: the count is what the body holds whole, so a
// handler given the payload length (head included) counts (length - 4) /
// size. A trailing part of a record is ignored, never read.
inline size_t listCount(size_t payloadLength, size_t recordBytes) {
    return payloadLength < kHeadBytes ? 0 : (payloadLength - kHeadBytes) / recordBytes;
}

// Decodes every whole record of `body`. Refuses the list (and leaves `out`
// untouched) when any record is refused.
template <class T>
bool decodeList(std::span<const uint8_t> body, std::vector<T>& out) {
    std::vector<T> got(body.size() / T::kBytes);
    for (size_t i = 0; i < got.size(); ++i) {
        if (!decodeBody(body.subspan(i * T::kBytes, T::kBytes), got[i])) return false;
    }
    out = std::move(got);
    return true;
}

template <class T>
void encodeList(ByteWriter& w, std::span<const T> records) {
    for (const T& m : records) encode(w, m);
}

}  // namespace protocol
