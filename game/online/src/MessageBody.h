#pragma once
// The body of a dispatched message: the handler is given the payload's
// length, head included.

#include <cstddef>
#include <cstdint>
#include <span>

#include "protocol/Body.h"
#include "protocol/MessageHead.h"

inline size_t bodySize(int length) {
    return length > static_cast<int>(protocol::kHeadBytes)
               ? static_cast<size_t>(length) - protocol::kHeadBytes
               : 0;
}

// Decodes a whole body; false (and `out` untouched) when it cannot be read.
template <class T>
bool decodeMessageBody(const uint8_t* body, size_t size, T& out) {
    return protocol::decodeBody(std::span(body, size), out);
}
