/*
 * Converts boards to and from two texts: a string of 225 digits, column by column, and a diagram
 * with one line per row. Both parsers accept or refuse the whole text before they write to the
 * caller's board, so a refused text leaves it as it was. The writers check nothing and expect
 * codes 0, 1 and 2 in the cells.
 */
#include "board/BoardString.h"

#include <cstring>

bool parseBoardString(std::string_view text, BoardPtr board) {
    if (text.size() != static_cast<size_t>(kBoardCells)) return false;
    for (char c : text) {
        if (c < '0' || c > '2') return false;
    }
    for (int i = 0; i < kBoardCells; ++i) {
        // The index is 15 * x + y: character 54 is x = 3, y = 9.
        board[i / kBoardSize][i % kBoardSize] = static_cast<unsigned char>(text[i] - '0');
    }
    return true;
}

std::string boardToString(BoardView board) {
    std::string text(kBoardCells, '0');
    for (int i = 0; i < kBoardCells; ++i) {
        text[i] = static_cast<char>('0' + board[i / kBoardSize][i % kBoardSize]);
    }
    return text;
}

namespace {

int diagramCode(char c) {
    switch (c) {
        case '.':
            return kEmptyCell;
        case 'O':
            return kWhiteCell;
        case 'X':
            return kBlackCell;
        default:
            return -1;
    }
}

}  // namespace

bool parseBoardDiagram(std::string_view diagram, BoardPtr board) {
    unsigned char cells[kBoardSize][kBoardSize];
    int row = 0;
    int col = 0;
    for (char c : diagram) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '\n') {
            // Blank lines are no rows, so a raw string may begin with a newline.
            if (col == 0) continue;
            if (col != kBoardSize) return false;
            ++row;
            col = 0;
            continue;
        }
        const int code = diagramCode(c);
        if (code < 0 || row >= kBoardSize || col >= kBoardSize) return false;
        cells[col++][row] = static_cast<unsigned char>(code);
    }
    // The last row may end without a newline and is counted here.
    if (col == kBoardSize) {
        ++row;
        col = 0;
    }
    if (row != kBoardSize || col != 0) return false;
    std::memcpy(board, cells, sizeof(cells));
    return true;
}

std::string boardToDiagram(BoardView board) {
    std::string text;
    for (int y = 0; y < kBoardSize; ++y) {
        for (int x = 0; x < kBoardSize; ++x) text += ".OX"[board[x][y]];
        text += '\n';
    }
    return text;
}
