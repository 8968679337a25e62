#pragma once
// The benchmark position suite: positions.txt beside this file, one board
// string per line (225 digits, flat index x * 15 + y); lines starting with
// '#' and blank lines are comments. How the file was made is said at its top.

#include <fstream>
#include <string>
#include <vector>

#include "board/BoardString.h"

struct SuitePosition {
    unsigned char board[kBoardSize][kBoardSize];
    int stones = 0;
};

// The positions of `path` in file order; empty when the file cannot be read.
// `bad`, when given, receives the number of malformed lines (skipped).
inline std::vector<SuitePosition> loadPositionSuite(const std::string& path, int* bad = nullptr) {
    std::vector<SuitePosition> positions;
    std::ifstream file(path);
    std::string line;
    int malformed = 0;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        SuitePosition position;
        if (!parseBoardString(line, position.board)) {
            ++malformed;
            continue;
        }
        for (char c : line) position.stones += c != '0';
        positions.push_back(position);
    }
    if (bad != nullptr) *bad = malformed;
    return positions;
}

#ifdef FIVARA_POSITIONS_FILE
inline std::vector<SuitePosition> loadDefaultPositionSuite() {
    return loadPositionSuite(FIVARA_POSITIONS_FILE);
}
#endif

// The last stone of a suite position, which the file does not record. Black
// moves first, so after an odd stone count Black moved last; the stone of
// that colour with the highest flat index stands in for it.
struct SuiteLastStone {
    int column = 7;
    int row = 7;
    int colour = 0;
};

inline SuiteLastStone suiteLastStone(const SuitePosition& position) {
    const unsigned char colour = position.stones % 2 == 1 ? kBlackCell : kWhiteCell;
    SuiteLastStone last;
    for (int flat = 0; flat < kBoardCells; ++flat) {
        if (position.board[flat / kBoardSize][flat % kBoardSize] == colour) {
            last = SuiteLastStone{flat / kBoardSize, flat % kBoardSize, colour};
        }
    }
    return last;
}
