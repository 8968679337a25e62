#include "protocol/Scramble.h"

#include <cstring>

namespace protocol {
namespace {

// XOR with the word and then complementing is one XOR with the word's
// complement (and a tail XORed with 0xFF), and that single step is its own
// inverse, so both directions share it.
void xorComplement(uint8_t* data, size_t len, uint32_t word) {
    const uint32_t mask = ~word;
    // The mask's bytes in wire (little-endian) order, loaded as a host word:
    // XORing host words with it touches each byte as the wire order says,
    // whatever the host's byte order.
    const uint8_t wireMask[4] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                 static_cast<uint8_t>(mask >> 16),
                                 static_cast<uint8_t>(mask >> 24)};
    uint32_t hostMask;
    std::memcpy(&hostMask, wireMask, 4);
    size_t whole = len & ~size_t{3};
    for (size_t i = 0; i < whole; i += 4) {
        uint32_t w;
        std::memcpy(&w, data + i, 4);
        w ^= hostMask;
        std::memcpy(data + i, &w, 4);
    }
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
