#pragma once
// The bot's copy of the table's board, in the server's terms (stone 1 Black,
// 2 White, [x][y]), and the choice of its next move.
#include <array>
#include <cstdint>
#include <string>

#include "protocol/Body.h"

namespace bot {

class TableBoard {
  public:
    using Cells = std::array<std::array<int32_t, protocol::kBoardSize>, protocol::kBoardSize>;

    void clear();
    void assign(const Cells& cells, int32_t lastX, int32_t lastY);
    // False (nothing changes) for a point off the board or taken.
    bool place(int32_t x, int32_t y, int32_t stone);
    void remove(int32_t x, int32_t y);

    int32_t at(int32_t x, int32_t y) const { return cells_[x][y]; }
    bool empty() const { return stones_ == 0; }
    bool full() const { return stones_ == protocol::kBoardSize * protocol::kBoardSize; }
    int stones() const { return stones_; }
    int32_t lastX() const { return lastX_; }
    int32_t lastY() const { return lastY_; }
    const Cells& cells() const { return cells_; }
    // 225 characters '0', '1', '2' (the wire's stones), index x * 15 + y.
    std::string text() const;

  private:
    Cells cells_{};
    int stones_ = 0;
    int32_t lastX_ = protocol::kNoPoint;
    int32_t lastY_ = protocol::kNoPoint;
};

// Level 0's move for `stone`: the first empty point of its own half of a
// pattern in which neither half holds five in a line (any empty point once
// its half is full). False on a full board.
bool fillerMove(const TableBoard& board, int32_t stone, int32_t& x, int32_t& y);

// The board as the engines see it: they always play White (their cell code
// 1), so the bot's own stones become White and the other's Black.
struct EngineBoard {
    unsigned char cells[protocol::kBoardSize][protocol::kBoardSize];
};
EngineBoard engineView(const TableBoard& board, int32_t ownStone);

}  // namespace bot
