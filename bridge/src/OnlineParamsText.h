#pragma once
// The text form of fivara.conf: `key = value` lines; blank lines, lines
// starting with '#' and lines without '=' are skipped; keys and values are
// trimmed of spaces, tabs and line ends; a later line wins.
#include <string>
#include <unordered_map>

namespace bridge {

std::unordered_map<std::string, std::string> parseOnlineParams(const std::string& text);

}  // namespace bridge
