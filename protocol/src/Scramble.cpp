#include "protocol/Scramble.h"

namespace protocol {
namespace {

// XOR with the word and then complementing is one XOR with the word's
// complement (and a tail XORed with 0xFF), and that single step is its own
// inverse, so both directions share it.
void xorComplement(uint8_t* data, size_t len, uint32_t word) {
    const uint32_t mask = ~word;
    const uint8_t m[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                          static_cast<uint8_t>(mask >> 16), static_cast<uint8_t>(mask >> 24)};
    size_t whole = len & ~size_t{3};
    // Byte-wise, so the result is the same on any host byte order.
    for (size_t i = 0; i < whole; ++i) data[i] ^= m[i & 3];
    for (size_t i = whole; i < len; ++i) data[i] = static_cast<uint8_t>(~data[i]);
}

}  // namespace

void scramble(uint8_t* data, size_t len, uint32_t word) {
    xorComplement(data, len, word);
}

void unscramble(uint8_t* data, size_t len, uint32_t word) {
    xorComplement(data, len, word);
}

}  // namespace protocol
