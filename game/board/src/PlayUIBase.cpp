/*
 * Holds the board, one static array shared by all PlayUIBase objects, with the helpers that reset
 * it, count its stones and search or sort lists of cells. Stones are recounted from the array on
 * each call, so no separate total has to be kept in step.
 */
#include "board/PlayUIBase.h"

#include <cstring>

unsigned char PlayUIBase::m_iPositionPiece[kBoardSize][kBoardSize] = {};

// Empties the board for all objects, as it is static, and gives Black (player 1) the move.
void PlayUIBase::resetBoardState() {
    std::memset(m_iPositionPiece, 0, sizeof(m_iPositionPiece));
    m_regretStack.clear();
    m_nPlayer = 1;
    m_nWin = 0;
    m_bGameOver = false;
}

int PlayUIBase::getCurCount() const {
    int stones = 0;
    for (const auto& column : m_iPositionPiece) {
        for (unsigned char cell : column) stones += cell != kEmptyCell;
    }
    return stones;
}

bool PlayUIBase::isPiecesAllInChess() const {
    return getCurCount() == kBoardCells;
}

_st_chess_info_ PlayUIBase::setRowAndCol(int row, int col) const {
    _st_chess_info_ info;
    info.row = row;
    info.col = col;
    return info;
}

bool PlayUIBase::isRowAndColInVector(const std::vector<_st_chess_info_>& cells, int row,
                                     int col) const {
    for (const auto& cell : cells) {
        if (cell.row == row && cell.col == col) return true;
    }
    return false;
}

namespace {

template <typename Key>
void selectionSort(std::vector<_st_chess_info_>& cells, Key key) {
    for (size_t i = 0; i + 1 < cells.size(); ++i) {
        size_t least = i;
        for (size_t j = i + 1; j < cells.size(); ++j) {
            if (key(cells[j]) < key(cells[least])) least = j;
        }
        if (least != i) std::swap(cells[i], cells[least]);
    }
}

}  // namespace

// The column decides the final order. Cells that all share one column stay sorted by row, because
// equal keys cause no swap.
void PlayUIBase::sortSmallToBig(std::vector<_st_chess_info_>& cells) const {
    selectionSort(cells, [](const _st_chess_info_& c) { return c.row; });
    selectionSort(cells, [](const _st_chess_info_& c) { return c.col; });
}
