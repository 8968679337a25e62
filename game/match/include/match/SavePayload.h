#pragma once
// The payload of a match save file (2845 bytes):
//
//   offset  size  content
//        0     5  version text "01.0" and a zero byte
//        5     1  the level of a match against the computer (1 to 7); 0 in the
//                 other modes and in saves of earlier versions, which left
//                 this byte zero
//        6     2  zero
//        8  2837  the first 2837 bytes of the snapshot (PlayInfoCodec.h)
//
// Pure functions; any thread.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "match/PlayInfo.h"

constexpr std::size_t kMatchPayloadBytes = 2845;

std::vector<unsigned char> buildMatchPayload(const _st_play_info& info);
// False (with the reason, info untouched) unless the payload is exactly
// 2845 bytes holding a snapshot that decodes and can be resumed
// (PlayInfoCheck.h).
bool parseMatchPayload(std::span<const unsigned char> payload, _st_play_info& info,
                       std::string& why);
