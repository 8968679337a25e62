#pragma once
// Display names in the lobby, at the tables and in the friend screens are
// clipped to about ten narrow columns: each one-byte character is 1.5 wide,
// each multi-byte character 2. The name is cut after the character at which
// the running width reaches 10, and "..." marks that something was cut. An
// invalid UTF-8 sequence (or a zero byte) ends the name there, without the
// mark: what follows is not text.

#include <string>
#include <string_view>

std::string ClipString(std::string_view name);
