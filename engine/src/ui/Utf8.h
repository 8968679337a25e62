#pragma once
// UTF-8 helpers for typed text: counting characters, cutting on character
// boundaries, and dropping malformed bytes so stored text stays valid.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::ui::utf8 {

// Number of characters; a malformed byte counts as one.
size_t length(std::string_view text);
// The bytes of the longest run of whole characters at the start of text
// that fits in maxBytes.
size_t prefixWithin(std::string_view text, size_t maxBytes);
// Where the last character starts (0 for an empty text).
size_t lastCharStart(std::string_view text);
// The text with every malformed or truncated sequence removed.
std::string sanitize(std::string_view text);

}  // namespace engine::ui::utf8
