// Explicit packing of the match snapshot.

#include "match/PlayInfoCodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// Byte offsets in the stored snapshot. Being fixed here, they do not depend on how a compiler pads
// the structs; a changed offset makes older saves unreadable. The cells take bytes 16 to 415.
constexpr std::size_t kTime = 0;
constexpr std::size_t kNumbersVisible = 4;
constexpr std::size_t kIntroduction = 5;
constexpr std::size_t kIntroduction2 = 6;
constexpr std::size_t kGameOver = 7;
constexpr std::size_t kResult = 8;
constexpr std::size_t kPlayer = 12;
constexpr std::size_t kCells = 16;
constexpr std::size_t kWhite = 416;
constexpr std::size_t kBlack = 428;
constexpr std::size_t kMoves = 440;
constexpr std::size_t kMoveBytes = 12;
// Ties the table to the declared size: a change to the number or length of the move records stops
// the build until kBytes agrees.
static_assert(kMoves + _st_play_info::kMaxMoves * kMoveBytes == _st_play_info::kBytes);

// Lowest byte first on any machine: 258 is stored as 2, 1, 0, 0.
void putU32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t getU32(const unsigned char* at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

void putI32(unsigned char* at, int32_t value) {
    // Going through the unsigned type keeps the bits, so -1 becomes four bytes of 255 and getI32
    // gives -1 back.
    putU32(at, static_cast<uint32_t>(value));
}
int32_t getI32(const unsigned char* at) {
    return static_cast<int32_t>(getU32(at));
}

// Fills 10 of the 12 bytes set aside for a side; getRole must read the same places.
void putRole(unsigned char* at, const _st_role_info_& role) {
    putI32(at, role.roleKind);
    putI32(at + 4, role.curStep);
    at[8] = role.hintAI ? 1 : 0;
    at[9] = role.finishSearch ? 1 : 0;
}

_st_role_info_ getRole(const unsigned char* at) {
    _st_role_info_ role;
    role.roleKind = getI32(at);
    role.curStep = getI32(at + 4);
    role.hintAI = at[8] != 0;
    role.finishSearch = at[9] != 0;
    return role;
}

bool onBoard(int32_t coordinate) {
    return coordinate >= 0 && coordinate < kBoardSize;
}

}  // namespace

std::vector<unsigned char> encodePlayInfo(const _st_play_info& info) {
    // Starts as zeros, so the gaps between fields have a fixed content and equal snapshots give
    // equal bytes.
    std::vector<unsigned char> bytes(_st_play_info::kBytes, 0);
    unsigned char* out = bytes.data();
    // Stores the bits of the float, so the clock comes back exactly, without rounding.
    putU32(out + kTime, std::bit_cast<uint32_t>(info.time));
    out[kNumbersVisible] = info.numbersVisible ? 1 : 0;
    out[kIntroduction] = info.introduction ? 1 : 0;
    out[kIntroduction2] = info.introduction2 ? 1 : 0;
    out[kGameOver] = info.gameOver ? 1 : 0;
    putI32(out + kResult, info.result);
    putI32(out + kPlayer, info.player);
    for (int i = 0; i < kBoardCells; ++i) out[kCells + i] = info.cells[i];
    putRole(out + kWhite, info.white);
    putRole(out + kBlack, info.black);
    // Every slot is written, used or not. The reader takes the first slot with colour kEmptyCell
    // as the end of the list.
    for (int i = 0; i < _st_play_info::kMaxMoves; ++i) {
        unsigned char* record = out + kMoves + i * kMoveBytes;
        putI32(record, info.moves[i].col);
        putI32(record + 4, info.moves[i].row);
        record[8] = info.moves[i].colour;
    }
    return bytes;
}

// Fills a local snapshot and copies it to info at the very end, so a refused one leaves info as it
// was. Longer input is accepted and the rest ignored. Whether the values make sense for a match is
// for checkPlayInfo to say.
bool decodePlayInfo(std::span<const unsigned char> bytes, _st_play_info& info, std::string& why) {
    if (bytes.size() < kPlayInfoStoredBytes) {
        why = "snapshot of " + std::to_string(bytes.size()) + " bytes";
        return false;
    }
    const unsigned char* in = bytes.data();
    _st_play_info read;
    for (int i = 0; i < kBoardCells; ++i) {
        const unsigned char code = in[kCells + i];
        if (code > kBlackCell) {
            // The quotient is x and the remainder y, the same order in which checkPlayInfo unpacks
            // the cells.
            why = "cell (" + std::to_string(i / kBoardSize) + ", " +
                  std::to_string(i % kBoardSize) + ") holds code " + std::to_string(code);
            return false;
        }
        read.cells[i] = code;
    }
    for (int i = 0; i < _st_play_info::kMaxMoves; ++i) {
        const unsigned char* record = in + kMoves + i * kMoveBytes;
        STC_REGRET move;
        move.col = getI32(record);
        move.row = getI32(record + 4);
        move.colour = record[8];
        // The first empty slot ends the list; the slots after it keep their default values.
        if (move.colour == kEmptyCell) break;
        if (move.colour > kBlackCell) {
            why = "move " + std::to_string(i) + " holds code " + std::to_string(move.colour);
            return false;
        }
        // A position off the board ends the list quietly and keeps the moves before it, whereas an
        // unknown colour above refuses the whole snapshot.
        if (!onBoard(move.col) || !onBoard(move.row)) break;
        read.moves[i] = move;
    }
    read.time = std::bit_cast<float>(getU32(in + kTime));
    read.numbersVisible = in[kNumbersVisible] != 0;
    read.introduction = in[kIntroduction] != 0;
    read.introduction2 = in[kIntroduction2] != 0;
    read.gameOver = in[kGameOver] != 0;
    read.result = getI32(in + kResult);
    read.player = getI32(in + kPlayer);
    read.white = getRole(in + kWhite);
    read.black = getRole(in + kBlack);
    info = read;
    return true;
}

// The newest moves are at the back of the stack, so the oldest are dropped when it is too long:
// with five more than kMaxMoves, first is 5 and the copy starts at the sixth move.
void copyNewestMoves(const std::deque<STC_REGRET>& stack, _st_play_info& info) {
    const std::size_t kept = std::min<std::size_t>(stack.size(), _st_play_info::kMaxMoves);
    const std::size_t first = stack.size() - kept;
    // Resets all slots first, so no move of an earlier snapshot remains behind the copied ones.
    info.moves = {};
    for (std::size_t i = 0; i < kept; ++i) info.moves[i] = stack[first + i];
}

// Rebuilds the stack oldest first, which leaves the newest move at the back, where copyNewestMoves
// expects it. Moves dropped when saving do not come back.
void restoreMoveStack(const _st_play_info& info, std::deque<STC_REGRET>& stack) {
    stack.clear();
    for (const STC_REGRET& move : info.moves) {
        if (move.colour == kEmptyCell) break;
        stack.push_back(move);
    }
}
