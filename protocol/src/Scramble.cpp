#include "protocol/Scramble.h"

namespace protocol {
namespace {

void xorWords(uint8_t* data, size_t len, uint32_t word) {
    // Byte-wise so the result is the same on any host byte order.
    for (size_t i = 0; i + 4 <= len; i += 4) {
        data[i] ^= static_cast<uint8_t>(word);
        data[i + 1] ^= static_cast<uint8_t>(word >> 8);
        data[i + 2] ^= static_cast<uint8_t>(word >> 16);
        data[i + 3] ^= static_cast<uint8_t>(word >> 24);
    }
}

void complement(uint8_t* data, size_t len) {
    for (size_t i = 0; i < len; ++i) data[i] = static_cast<uint8_t>(~data[i]);
}

}  // namespace

void scramble(uint8_t* data, size_t len, uint32_t word) {
    xorWords(data, len, word);
    complement(data, len);
}

void unscramble(uint8_t* data, size_t len, uint32_t word) {
    complement(data, len);
    xorWords(data, len, word);
}

}  // namespace protocol
