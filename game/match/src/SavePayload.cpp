/*
 * Packs a match save into a block of fixed size and reads it back: the version text first, the
 * level in byte 5 and the encoded _st_play_info from byte 8. Reading works on a local copy and
 * assigns info only after both decoding and checking succeed, so a refused payload leaves the
 * caller's data unchanged and puts the reason in why.
 */
#include "match/SavePayload.h"

#include <algorithm>

#include "match/PlayInfoCheck.h"
#include "match/PlayInfoCodec.h"

namespace {
constexpr std::size_t kLevelOffset = 5;
constexpr std::size_t kSnapshotOffset = 8;
constexpr int kLowestLevel = 1;
constexpr int kHighestLevel = 7;

bool isLevel(int level) {
    return level >= kLowestLevel && level <= kHighestLevel;
}
constexpr char kVersion[] = "01.0";
static_assert(kSnapshotOffset + kPlayInfoStoredBytes == kMatchPayloadBytes);
}  // namespace

std::vector<unsigned char> buildMatchPayload(const _st_play_info& info) {
    std::vector<unsigned char> payload(kMatchPayloadBytes, 0);
    // Four characters and the zero fill bytes 0 to 4, ending just before the level at 5.
    std::copy(kVersion, kVersion + sizeof kVersion, payload.begin());  // with its zero byte
    const std::vector<unsigned char> snapshot = encodePlayInfo(info);
    std::copy_n(snapshot.begin(), kPlayInfoStoredBytes, payload.begin() + kSnapshotOffset);
    if (isLevel(info.level)) payload[kLevelOffset] = static_cast<unsigned char>(info.level);
    return payload;
}

bool parseMatchPayload(std::span<const unsigned char> payload, _st_play_info& info,
                       std::string& why) {
    if (payload.size() != kMatchPayloadBytes) {
        why = "payload of " + std::to_string(payload.size()) + " bytes instead of " +
              std::to_string(kMatchPayloadBytes);
        return false;
    }
    _st_play_info read;
    if (!decodePlayInfo(payload.subspan(kSnapshotOffset), read, why)) return false;
    if (!checkPlayInfo(read, why)) return false;
    // Anything but a level is read as a save that does not say.
    const int level = payload[kLevelOffset];
    read.level = isLevel(level) ? level : 0;
    info = read;
    return true;
}
