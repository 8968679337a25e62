/*
 * Turns a host name into a file name by reversing it and swapping its letters through a 26-letter
 * table, and shifts the bytes of an address text by position. revealAddressText undoes
 * disguiseAddressText when both get the same offset.
 */
#include "protocol/Disguise.h"

#include <algorithm>

namespace protocol {
namespace {

// Accepts just a permutation of a to z, so two different letters can't be swapped to the same one.
// The range test has to come before seen[], since it guards the index.
bool validLetters(std::string_view letters) {
    if (letters.size() != 26) return false;
    bool seen[26] = {};
    for (char c : letters) {
        if (c < 'a' || c > 'z' || seen[c - 'a']) return false;
        seen[c - 'a'] = true;
    }
    return true;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> addressFileName(std::string_view host, std::string_view letters) {
    if (host.empty() || host.size() > 127 || !validLetters(letters)) return std::nullopt;
    auto substitute = [&](char c) { return c >= 'a' && c <= 'z' ? letters[c - 'a'] : c; };
    std::string name;
    // With a table that moves each letter on by one, "ab.c" is reversed and swapped to "d.cb"; the
    // dot then becomes 'b', giving "dbcb.dat".
    for (auto it = host.rbegin(); it != host.rend(); ++it) {
        const char c = lower(*it);
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!allowed) return std::nullopt;
        name += substitute(c);
    }
    // The dot's stand-in is the last character of the result.
    const char dot = substitute(lower(host.front()));
    std::replace(name.begin(), name.end(), '.', dot);
    return name + ".dat";
}

std::string disguiseAddressText(std::string_view text, uint8_t offset) {
    std::string out(text);
    // The sum wraps modulo 256. With offset 5, "10" (0x31 0x30) becomes 0x36 0x36.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) + i + offset);
    return out;
}

std::string revealAddressText(std::string_view body, uint8_t offset) {
    std::string out(body);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) - i - offset);
    return out;
}

}  // namespace protocol
