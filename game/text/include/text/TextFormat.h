#pragma once
// printf-style formats with one integer, as the language files carry them
// ("第%d局"). The format text comes from a file, so it is checked before it
// reaches the C formatter: only a text with exactly one integer conversion
// is formatted; anything else (no conversion, two, a string or pointer
// conversion, "%n", a length modifier, a '*' width, a lone '%') would make
// the formatter read or write memory that was never passed, and is shown as
// written instead.

#include <string>
#include <string_view>

// True when format holds exactly one conversion and it is an int one:
// '%', optional flags "-+ #0", optional width and precision of at most three
// digits each, then 'd' or 'i'. "%%" is a literal percent sign and may
// appear any number of times.
bool isSingleIntegerFormat(std::string_view format);

// The format with value in place of its conversion, at whatever length the
// result takes; the format itself, unchanged, when it is not a single
// integer format.
std::string formatWithInteger(const std::string& format, int value);
