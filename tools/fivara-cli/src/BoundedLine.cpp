/*
 * Reads a line character by character from the stream's buffer, and goes on reading past the limit
 * so that the next call starts at a new line.
 */
#include "BoundedLine.h"

#include <istream>
#include <streambuf>

LineRead readBoundedLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* source = in.rdbuf();
    bool readAny = false;
    bool tooLong = false;
    for (;;) {
        const int c = source == nullptr ? std::char_traits<char>::eof() : source->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!readAny) return LineRead::End;
            break;
        }
        readAny = true;
        if (c == '\n') break;
        if (tooLong) continue;
        // Tested before appending: with limit 3, "abc" is kept and "abcd" is too long.
        if (line.size() == limit) {
            tooLong = true;
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    return tooLong ? LineRead::TooLong : LineRead::Line;
}
