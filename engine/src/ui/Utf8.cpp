/*
 * Steps through UTF-8 text one character at a time. A single decoder returns the length of a
 * well-formed sequence, or 0. The counting and cutting functions turn that 0 into a step of one
 * byte, so their loops advance on bad input too, while sanitize leaves the byte out.
 */
#include "Utf8.h"

namespace engine::ui::utf8 {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at text[i], or 0 when it is malformed
// (bad lead byte, missing continuation, overlong form, surrogate, too large).
size_t sequenceAt(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n;
    char32_t cp;
    if (c < 0x80) return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so two-byte leads start at C2.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(text[i + k]);
        if (!isContinuation(cc)) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // E0 80 80 has the right shape but decodes to 0, below 0x800, so it is refused here.
    if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

size_t stepAt(std::string_view text, size_t i) {
    const size_t n = sequenceAt(text, i);
    return n ? n : 1;
}
}  // namespace

size_t length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); i += stepAt(text, i)) ++count;
    return count;
}

size_t prefixWithin(std::string_view text, size_t maxBytes) {
    size_t end = 0;
    while (end < text.size()) {
        const size_t n = stepAt(text, end);
        // Two three-byte characters with maxBytes 4 give 3: the second would end at 6.
        if (end + n > maxBytes) break;
        end += n;
    }
    return end;
}

size_t lastCharStart(std::string_view text) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); i += stepAt(text, i)) start = i;
    return start;
}

std::string sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text, i);
        if (n) out.append(text.substr(i, n));
        i += n ? n : 1;
    }
    return out;
}

}  // namespace engine::ui::utf8
