/*
 * Decides whether a chosen nickname is acceptable and gives back its trimmed form. checkNickname
 * runs its tests in a fixed order and returns the first failure; `accepted` is written only on Ok.
 */
#include "hall/Nickname.h"

#include <cstdint>

#include "hall/HallRules.h"

namespace server {

bool printableUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<uint8_t>(s[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) return false;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length. 0xC0 and 0xC1 could only start overlong forms,
        // and 0x80 to 0xBF are continuation bytes, so these get 0 and are refused.
        size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (n == 0 || b > 0xF4 || i + n > s.size()) return false;
        // Keeps the lead byte's payload bits: for E6 B8 B8 the mask is 0x0F, leaving 6, and the
        // two continuation bytes make it U+6E38.
        uint32_t cp = b & (0xFF >> (n + 1));
        for (size_t k = 1; k < n; ++k) {
            auto c = static_cast<uint8_t>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3F);
        }
        // Two-byte forms need no test here, since a lead of 0xC2 or more already gives at least
        // 0x80.
        bool shortest = (n == 3 && cp >= 0x800) || (n == 4 && cp >= 0x10000) || n == 2;
        if (!shortest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x80 && cp < 0xA0) return false;
        i += n;
    }
    return true;
}

namespace {

// The prefix alone, or with anything but digits after it, is not reserved.
bool guestShaped(std::string_view s) {
    if (s.substr(0, kGuestNicknamePrefix.size()) != kGuestNicknamePrefix) return false;
    std::string_view digits = s.substr(kGuestNicknamePrefix.size());
    if (digits.empty()) return false;
    for (char ch : digits)
        if (ch < '0' || ch > '9') return false;
    return true;
}

}  // namespace

const char* describe(NicknameCheck c) {
    switch (c) {
        case NicknameCheck::Ok:
            return "accepted";
        case NicknameCheck::Empty:
            return "empty";
        case NicknameCheck::TooLong:
            return "too long";
        case NicknameCheck::BadText:
            return "not printable UTF-8";
        case NicknameCheck::Forbidden:
            return "a forbidden word";
        case NicknameCheck::Reserved:
            return "reserved for new guests";
    }
    return "?";
}

NicknameCheck checkNickname(std::string_view wanted, const ForbiddenWords& words,
                            std::string& accepted) {
    while (!wanted.empty() && wanted.front() == ' ') wanted.remove_prefix(1);
    while (!wanted.empty() && wanted.back() == ' ') wanted.remove_suffix(1);
    if (wanted.empty()) return NicknameCheck::Empty;
    // Counts bytes after trimming, so five three-byte characters just fit.
    if (wanted.size() > kMaxNicknameBytes) return NicknameCheck::TooLong;
    if (!printableUtf8(wanted)) return NicknameCheck::BadText;
    if (!words.find(wanted).empty()) return NicknameCheck::Forbidden;
    if (guestShaped(wanted)) return NicknameCheck::Reserved;
    accepted = std::string(wanted);
    return NicknameCheck::Ok;
}

}  // namespace server
