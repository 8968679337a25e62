#pragma once
// Boards for the pattern engine tests, drawn as text: one line per row y
// (top row first), one character per column x; '.' empty, 'O' White,
// 'X' Black. Spaces are ignored so that rows can be indented.

#include <cassert>
#include <cstring>
#include <string>
#include <string_view>

#include "AIHighLevel.h"
#include "PatternState.h"

struct PatternTestBoard {
    unsigned char cells[15][15] = {};

    static PatternTestBoard draw(std::string_view text) {
        PatternTestBoard b;
        int x = 0;
        int y = 0;
        for (char c : text) {
            if (c == ' ') continue;
            if (c == '\n') {
                if (x > 0) ++y;
                assert(x == 0 || x == 15);
                x = 0;
                continue;
            }
            assert(y < 15 && x < 15);
            b.cells[x++][y] = c == 'O' ? 1 : c == 'X' ? 2 : 0;
        }
        assert(y == 15 || (y == 14 && x == 15));
        return b;
    }

    // The board string of the tools: 225 digits, flat index x * 15 + y.
    static PatternTestBoard flat(std::string_view digits) {
        assert(digits.size() == 225);
        PatternTestBoard b;
        for (int i = 0; i < 225; ++i)
            b.cells[i / 15][i % 15] = static_cast<unsigned char>(digits[i] - '0');
        return b;
    }

    PatternTestBoard& put(int x, int y, unsigned char code) {
        cells[x][y] = code;
        return *this;
    }

    int stones() const {
        int n = 0;
        for (const auto& column : cells) {
            for (unsigned char c : column) n += c != 0;
        }
        return n;
    }

    // One think as the dispatcher runs it: `Number` from the board first.
    struct Answer {
        int x;
        int y;
        PatternStage stage;
    };
    Answer think(int level) const {
        Number = stones();
        int x = -1;
        int y = -1;
        PatternThink(PatternLevelParam(level), cells, x, y);
        return {x, y, PatternLastStage()};
    }
};
