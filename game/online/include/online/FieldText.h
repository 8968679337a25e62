#pragma once
// Texts put into a fixed-size text field of the wire.

#include <cstddef>
#include <string>

// At most `width - 1` bytes of `text`, never cutting a UTF-8 character: what
// a text field of that width keeps.
std::string fieldText(const std::string& text, size_t width);
