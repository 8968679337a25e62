#include "lobby/ClipString.h"

#include <cstddef>

namespace {

// Widths in half columns, so the sums stay whole numbers.
constexpr int kOneByteWidth = 3;
constexpr int kMultiByteWidth = 4;
constexpr int kClipWidth = 20;

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at s[at] (no overlong forms,
// no surrogates, nothing above U+10FFFF); 0 when it is not one.
std::size_t characterLength(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - at < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(byte(i))) return 0;
    }
    return length;
}

}  // namespace

std::string ClipString(std::string_view name) {
    int width = 0;
    std::size_t end = 0;
    while (end < name.size() && name[end] != '\0') {
        const std::size_t length = characterLength(name, end);
        if (length == 0) return std::string(name.substr(0, end));
        width += length == 1 ? kOneByteWidth : kMultiByteWidth;
        end += length;
        if (width >= kClipWidth) break;
    }
    std::string shown(name.substr(0, end));
    // Only more text counts as cut; a zero byte or bad bytes would have ended it anyway.
    if (end < name.size() && name[end] != '\0' && characterLength(name, end) > 0) shown += "...";
    return shown;
}
