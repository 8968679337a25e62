#pragma once
// The byte form of a match snapshot, field by field in little-endian order
// whatever the compiler does with the struct (the table is in PlayInfo.h).
// A save stores only the first 2837 of the 2840 bytes: the padding of the
// last move record is left out, so decoding needs only those.
//
// Pure functions; any thread.

#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "match/PlayInfo.h"

constexpr std::size_t kPlayInfoStoredBytes = _st_play_info::kBytes - 3;

// The 2840 bytes of the table; padding and the unused board bytes are zero.
std::vector<unsigned char> encodePlayInfo(const _st_play_info& info);

// Reads a snapshot from at least kPlayInfoStoredBytes bytes. Refused (false,
// with the reason, info untouched) when the input is shorter or a cell or a
// move holds a code other than 0, 1 and 2. The move list ends at the first
// empty record or the first one whose cell is off the board; the records
// after it are zero.
bool decodePlayInfo(std::span<const unsigned char> bytes, _st_play_info& info, std::string& why);

// The newest min(n, 200) moves of a move stack into the snapshot, oldest
// first; the records after them are zero.
void copyNewestMoves(const std::deque<STC_REGRET>& stack, _st_play_info& info);
// The move stack of a snapshot: cleared, then refilled in order up to the
// first record whose cell code is 0 (at most 200).
void restoreMoveStack(const _st_play_info& info, std::deque<STC_REGRET>& stack);
