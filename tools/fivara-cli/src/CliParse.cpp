/*
 * Strict argument parsers in which the range, coordinate and list forms all rest on one whole-text
 * integer parser.
 */
#include "CliParse.h"

#include <charconv>

bool parseCliInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* last = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character it cannot use, so the end check rejects "7x".
    return ec == std::errc() && ptr == last;
}

bool parseCliInt(std::string_view text, int low, int high, int& value) {
    return parseCliInt(text, value) && value >= low && value <= high;
}

bool parseCliCoordinate(std::string_view text, int& value) {
    return parseCliInt(text, 0, kBoardSize - 1, value);
}

// Each field but the last must end at a comma and the last takes the remaining text, so "1,2,3"
// with count 2 fails on "2,3".
bool parseCliIntList(std::string_view text, int count, int* values) {
    for (int i = 0; i < count; ++i) {
        const size_t comma = i + 1 < count ? text.find(',') : std::string_view::npos;
        if (i + 1 < count && comma == std::string_view::npos) return false;
        if (!parseCliInt(text.substr(0, comma), values[i])) return false;
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}
