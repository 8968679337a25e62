#pragma once
// A computer player for the Gomocup engine protocol, one command a line on
// standard input, one answer a line on standard output:
//
//   START 15           -> OK (other sizes: ERROR)
//   RECTSTART 15,15    -> OK (other sizes: ERROR)
//   RESTART            -> OK, empty board
//   BEGIN              -> x,y   the brain moves first
//   TURN x,y           -> x,y   the opponent's move, then the brain's
//   BOARD / x,y,f ... / DONE -> x,y   a whole position (f 1 own, 2 the
//                               opponent's, 3 ignored), then the brain's move
//   TAKEBACK x,y       -> OK, the stone at x,y is removed
//   INFO key value     -> (no answer)
//   ABOUT              -> name="...", version="...", author="..."
//   END                -> (no answer) the brain stops
//   anything else      -> UNKNOWN ...; a bad argument -> ERROR ...
//
// x is the column and y the row, both from 0, as on our board. Our engines
// always play for White, so the brain keeps its own stones as White and the
// opponent's as Black whichever colour it has.

#include <iosfwd>
#include <string>
#include <string_view>

#include "board/BoardTypes.h"

class GomocupBrain {
  public:
    explicit GomocupBrain(int level);

    // Answers commands until END or the end of `in`.
    void run(std::istream& in, std::ostream& out);

    // Handles one line; false after END.
    bool handle(std::string_view line, std::ostream& out);

  private:
    void startBoard();
    void answerMove(std::ostream& out);
    void boardLine(std::string_view line);
    bool place(int x, int y, unsigned char colour);

    int level_;
    bool started_ = false;
    bool inBoard_ = false;  // between BOARD and DONE
    bool boardError_ = false;
    unsigned char cells_[kBoardSize][kBoardSize] = {};
    STC_REGRET last_{7, 7, kEmptyCell};
};
