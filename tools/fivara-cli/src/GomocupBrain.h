#pragma once
// A computer player for the Gomocup engine protocol, one command a line on
// standard input, one answer a line on standard output:
//
//   START 15           -> OK (other sizes: ERROR)
//   RECTSTART 15,15    -> OK (other sizes: ERROR)
//   RESTART            -> OK, empty board
//   BEGIN              -> x,y   the brain moves first
//   TURN x,y           -> x,y   the opponent's move, then the brain's
//   BOARD / x,y,f ... / DONE -> x,y   a whole position, then the brain's move
//                               (f 1 own, 2 the opponent's, 3 a stone of a
//                               winning line or a forbidden stone; see below)
//   SWAP2BOARD / ... / DONE -> UNKNOWN   (one answer for the block)
//   TAKEBACK x,y       -> OK, the stone at x,y is removed
//   INFO rule r        -> (no answer) see below; other INFO keys are ignored
//   ABOUT              -> name="...", version="...", author="..."
//   END                -> (no answer) the brain stops, inside a block too
//   anything else      -> UNKNOWN ...; a bad argument -> ERROR ...
//
// Rules (a sum of 1 exactly five, 2 continuous game, 4 renju, 8 caro): the
// brain plays free-style and renju games, continuous or not. Under renju it
// never plays a cell that the game's forbidden-move test closes to Black when
// it has Black (Black moves first, so the brain has Black when the stones on
// the board are even in number). A rule it cannot play (exactly five, caro,
// an unknown bit) is answered with an ERROR at the next BEGIN, TURN or BOARD,
// once, in place of the move.
//
// A field-3 stone is on the board like any other. Its owner is known under
// renju, where the manager sends a BOARD in the order the moves were made; in
// other games it counts as the opponent's.
//
// A line longer than kMaxLineLength is read to its end but not kept, and is
// answered with ERROR (inside a BOARD block: the block's answer is ERROR). No
// answer repeats more than a few characters of what was sent.
//
// x is the column and y the row, both from 0, as on our board. Our engines
// always play for White, so the brain keeps its own stones as White and the
// opponent's as Black whichever colour it has.

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "board/BoardTypes.h"

class GomocupBrain {
  public:
    static constexpr std::size_t kMaxLineLength = 4096;

    explicit GomocupBrain(int level);

    // Answers commands until END or the end of `in`.
    void run(std::istream& in, std::ostream& out);

    // Handles one line; false after END.
    bool handle(std::string_view line, std::ostream& out);
    // Handles a line longer than kMaxLineLength, whose text was not kept.
    void handleTooLong(std::ostream& out);

  private:
    enum class Block { None, Board, SwapTwoBoard };  // between the command and DONE
    struct BoardEntry {
        int x;
        int y;
        int field;
    };

    bool blockLine(std::string_view line, std::ostream& out);
    void finishBlock(std::ostream& out);
    void boardEntry(std::string_view line);
    bool placeBoardEntries();
    void setRule(std::string_view value);
    void startBoard();
    void clearBoard();
    void answerMove(std::ostream& out);
    bool place(int x, int y, unsigned char colour);
    int stoneCount() const;

    int level_;
    bool started_ = false;
    bool renju_ = false;
    std::optional<int> unplayableRule_;  // reported at the next move
    Block block_ = Block::None;
    bool blockError_ = false;
    std::vector<BoardEntry> entries_;  // of the BOARD block, in the order sent
    unsigned char cells_[kBoardSize][kBoardSize] = {};
    STC_REGRET last_{7, 7, kEmptyCell};
};
