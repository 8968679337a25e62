/*
 * Turns text of name=value lines into a map, skipping blank lines, lines starting with # and lines
 * without an equals sign.
 */
#include "OnlineParamsText.h"

#include <sstream>

namespace bridge {
namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::unordered_map<std::string, std::string> parseOnlineParams(const std::string& text) {
    std::unordered_map<std::string, std::string> params;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        const auto eq = t.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = trim(t.substr(0, eq));
        // Only the first equals sign splits, so "a = b=c" stores "b=c" under "a". A repeated key
        // keeps its last value.
        if (!key.empty()) params[key] = trim(t.substr(eq + 1));
    }
    return params;
}

}  // namespace bridge
