#pragma once
// The saved snapshot of a running match (2840 bytes on disk, little-endian):
//
//   offset  size  field
//        0     4  elapsed time, float seconds
//        4     1  puzzle numbers visible
//        5     1  puzzle introduction flag
//        6     1  second puzzle introduction flag
//        7     1  game-over flag
//        8     4  result (int32)
//       12     4  player value (int32)
//       16   400  the 225 cells in board order (x * 15 + y), then 175 zero bytes
//      416    12  White side: role kind, step count (int32), hint, finished (byte), 2 zero bytes
//      428    12  Black side, the same
//      440  2400  200 moves: column, row (int32), cell code (byte), 3 zero bytes;
//                 the newest min(n, 200) moves oldest first, unused records zero

#include <array>
#include <cstdint>

#include "board/BoardTypes.h"

struct _st_play_info {
    static constexpr int kMaxMoves = 200;
    static constexpr size_t kBytes = 2840;

    float time = 0;
    bool numbersVisible = false;
    bool introduction = false;
    bool introduction2 = false;
    bool gameOver = false;
    int32_t result = 0;
    int32_t player = 1;
    std::array<unsigned char, kBoardCells> cells{};  // x * 15 + y
    _st_role_info_ white;
    _st_role_info_ black;
    std::array<STC_REGRET, kMaxMoves> moves{};  // colour 0 ends the list
    // Not part of the 2840 bytes: the save file's payload header carries it
    // (SavePayload.h). The level of a match against the computer, 1 to 7;
    // 0 in the other modes and when a save does not say.
    int level = 0;
};
