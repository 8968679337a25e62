#pragma once
// Reading one line of outside input with a bound on what is kept, so that a
// line of any length costs no more memory than the bound.

#include <cstddef>
#include <iosfwd>
#include <string>

enum class LineRead {
    Line,     // `line` holds a whole line, without its '\n'
    TooLong,  // the line had more than `limit` characters; all of it was read, none kept
    End,      // nothing was left to read
};

// Reads up to and including the next '\n' (or to the end of `in`).
LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit);
