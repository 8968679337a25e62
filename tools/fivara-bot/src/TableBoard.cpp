/*
 * Keeps the cells, the stone count and the last point in step as moves arrive, then derives from
 * them what the bot needs: a digit string, a filler point, or the colours the engines expect.
 * place() and remove() shift the count by one, while assign() counts the given cells afresh.
 */
#include "TableBoard.h"

#include "board/BoardTypes.h"

namespace bot {

void TableBoard::clear() {
    *this = TableBoard{};
}

void TableBoard::assign(const Cells& cells, int32_t lastX, int32_t lastY) {
    cells_ = cells;
    stones_ = 0;
    for (const auto& column : cells_) {
        for (int32_t c : column) stones_ += c != 0;
    }
    lastX_ = lastX;
    lastY_ = lastY;
}

bool TableBoard::place(int32_t x, int32_t y, int32_t stone) {
    // The coordinate tests stand first: || stops at the first true one, so cells_ is not indexed
    // with a point off the board.
    if (!protocol::validCoord(x) || !protocol::validCoord(y) || !protocol::validStone(stone) ||
        cells_[x][y] != 0)
        return false;
    cells_[x][y] = stone;
    ++stones_;
    lastX_ = x;
    lastY_ = y;
    return true;
}

void TableBoard::remove(int32_t x, int32_t y) {
    if (!protocol::validCoord(x) || !protocol::validCoord(y) || cells_[x][y] == 0) return;
    cells_[x][y] = 0;
    // The last point stays as it was; a removal changes only the cell and the count.
    --stones_;
}

std::string TableBoard::text() const {
    std::string out;
    out.reserve(protocol::kBoardSize * protocol::kBoardSize);
    for (const auto& column : cells_) {
        for (int32_t c : column) out.push_back(static_cast<char>('0' + c));
    }
    return out;
}

namespace {

// Pairs of columns shifted by one each row: runs of two across, alternating
// up and down the columns and along both diagonals, so no line of five is
// one colour. Black's half (seat 0) has 113 points, White's 112.
int32_t fillerHalf(int32_t x, int32_t y) {
    // At y = 0 columns 0 and 1 give 1, columns 2 and 3 give 2; at y = 1 they swap.
    return (x / 2 + y) % 2 == 0 ? 1 : 2;
}

}  // namespace

bool fillerMove(const TableBoard& board, int32_t stone, int32_t& x, int32_t& y) {
    // Pass 0 accepts only the stone's own half, pass 1 any empty point. On false, x and y are
    // untouched.
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < protocol::kBoardSize; ++i) {
            for (int32_t j = 0; j < protocol::kBoardSize; ++j) {
                if (board.at(i, j) != 0 || (pass == 0 && fillerHalf(i, j) != stone)) continue;
                x = i;
                y = j;
                return true;
            }
        }
    }
    return false;
}

EngineBoard engineView(const TableBoard& board, int32_t ownStone) {
    EngineBoard view{};
    for (int32_t x = 0; x < protocol::kBoardSize; ++x) {
        for (int32_t y = 0; y < protocol::kBoardSize; ++y) {
            const int32_t c = board.at(x, y);
            view.cells[x][y] = c == 0 ? kEmptyCell : c == ownStone ? kWhiteCell : kBlackCell;
        }
    }
    return view;
}

}  // namespace bot
