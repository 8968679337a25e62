/*
 * Builds a file name from a host by reversing it, swapping letters and replacing the dots, and
 * shifts address text by position in a way that revealLookupBody undoes. Unlike addressFileName,
 * it keeps upper case, adds no extension and refuses no characters.
 */
#include "protocol/LookupFile.h"

#include <algorithm>

namespace protocol {
namespace {

char substitute(char c, std::string_view letters) {
    // Any other table length means no swapping at all, and the test keeps the indexes below in
    // bounds.
    if (letters.size() != 26) return c;
    if (c >= 'a' && c <= 'z') return letters[static_cast<size_t>(c - 'a')];
    if (c >= 'A' && c <= 'Z') {
        char lower = letters[static_cast<size_t>(c - 'A')];
        return static_cast<char>(lower - 'a' + 'A');
    }
    return c;
}

}  // namespace

std::string lookupFileName(std::string_view host, std::string_view letters) {
    std::string name(host.rbegin(), host.rend());
    for (char& c : name) c = substitute(c, letters);
    if (name.empty()) return name;
    // This is the host's first character after swapping. Without a table, "ab.c" becomes "c.ba"
    // and then "caba".
    char last = name.back();
    std::replace(name.begin(), name.end(), '.', last);
    return name;
}

std::string disguiseLookupBody(std::string_view dotted, uint8_t offset) {
    std::string out(dotted);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) + i + offset);
    return out;
}

std::string revealLookupBody(std::string_view body, uint8_t offset) {
    std::string out(body);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint8_t>(out[i]) - i - offset);
    return out;
}

}  // namespace protocol
