#include "text/TextFormat.h"

#include <cstdio>

namespace {

// Widths and precisions are capped so that a bad file cannot ask for a
// result of gigabytes.
constexpr std::size_t kMaxDigits = 3;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Skips at most kMaxDigits digits from i; false when there are more.
bool skipDigits(std::string_view s, std::size_t& i) {
    const std::size_t start = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    return i - start <= kMaxDigits;
}

// Reads one conversion that starts at s[i] == '%'. Returns false for anything
// but an int conversion; on success i is just past it.
bool readIntegerConversion(std::string_view s, std::size_t& i) {
    ++i;  // the '%'
    constexpr std::string_view kFlags = "-+ #0";
    while (i < s.size() && kFlags.find(s[i]) != std::string_view::npos) ++i;
    if (!skipDigits(s, i)) return false;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (!skipDigits(s, i)) return false;
    }
    if (i >= s.size() || (s[i] != 'd' && s[i] != 'i')) return false;
    ++i;
    return true;
}

}  // namespace

bool isSingleIntegerFormat(std::string_view format) {
    // A NUL would end the text early for the C formatter.
    if (format.find('\0') != std::string_view::npos) return false;
    int conversions = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            ++i;
        } else if (i + 1 < format.size() && format[i + 1] == '%') {
            i += 2;
        } else if (!readIntegerConversion(format, i) || ++conversions > 1) {
            return false;
        }
    }
    return conversions == 1;
}

std::string formatWithInteger(const std::string& format, int value) {
    if (!isSingleIntegerFormat(format)) return format;
    const int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length < 0) return format;
    std::string out(static_cast<std::size_t>(length), '\0');
    std::snprintf(out.data(), out.size() + 1, format.c_str(), value);
    return out;
}
