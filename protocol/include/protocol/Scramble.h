#pragma once
// Payload scrambling of a frame. Scrambling XORs every whole little-endian
// 4-byte word with the frame word, then complements every byte (a trailing
// part of 1 to 3 bytes is only complemented). Unscrambling reverses the steps.
#include <cstddef>
#include <cstdint>

namespace protocol {

void scramble(uint8_t* data, size_t len, uint32_t word);
void unscramble(uint8_t* data, size_t len, uint32_t word);

}  // namespace protocol
