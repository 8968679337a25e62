#pragma once
// The records of the local board: one scanned cell, one move of the move
// stack, the saved state of one side. Cell codes: 0 empty, 1 White, 2 Black.

#include <cstdint>

constexpr int kBoardSize = 15;
constexpr int kBoardCells = kBoardSize * kBoardSize;

constexpr unsigned char kEmptyCell = 0;
constexpr unsigned char kWhiteCell = 1;
constexpr unsigned char kBlackCell = 2;

// The board as the rule and engine functions receive it: a pointer to its
// first column; board[x][y] is column x, row y.
using BoardView = const unsigned char (*)[kBoardSize];
using BoardPtr = unsigned char (*)[kBoardSize];

// The stone tag of a cell, as the board layer tags stone pictures. Not the
// flat index (x * 15 + y) of the board string.
constexpr int stoneTag(int x, int y) {
    return x + kBoardSize * y;
}

// One cell found by a line scanner, row first.
struct _st_chess_info_ {
    int row = 0;
    int col = 0;
};

// One entry of the move stack.
struct STC_REGRET {
    int col = 0;
    int row = 0;
    unsigned char colour = 0;  // cell code placed; never 0 in a live entry
};

// The persistent part of one side of a match.
struct _st_role_info_ {
    int roleKind = 1;  // 1 human, 0 computer
    int curStep = 0;
    bool hintAI = false;
    bool finishSearch = true;
};
