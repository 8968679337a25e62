#pragma once
// Byte images of message bodies written by hand: a size and the bytes that are
// not zero, at their offsets, so a test reads like the layout tables.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace wire {

struct At {
    size_t offset;
    std::vector<uint8_t> bytes;
};

inline std::vector<uint8_t> image(size_t size, std::initializer_list<At> parts) {
    std::vector<uint8_t> out(size, 0);
    for (const At& p : parts) {
        for (size_t i = 0; i < p.bytes.size(); ++i) out.at(p.offset + i) = p.bytes[i];
    }
    return out;
}

// `n` little-endian bytes of `v`.
inline std::vector<uint8_t> le(int64_t v, size_t n = 4) {
    std::vector<uint8_t> out(n);
    auto u = static_cast<uint64_t>(v);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
    return out;
}

inline std::vector<uint8_t> str(std::string_view s) {
    return {s.begin(), s.end()};
}

}  // namespace wire
