#pragma once
// The hall's numbers, all the server's own: the rooms and their minimum
// points, what a new account starts with, the store's prices, the video
// reward and its daily limit. docs/protocol.md ("Accounts and hall
// (server)") lists the same numbers.
#include <array>
#include <cstdint>
#include <string_view>

#include "protocol/Defaults.h"
#include "protocol/Store.h"

namespace server {

// The one game this server serves.
inline constexpr int32_t kHallGameId = protocol::kDefaultGameId;

struct RoomRule {
    int32_t roomId;
    int32_t type;       // 4: the friend-table room
    int32_t minPoints;  // 0: free
    int32_t level;      // 1 beginner, 2 intermediate, 3 advanced
};
inline constexpr int32_t kPublicRoomType = 1;
inline constexpr int32_t kFriendRoomType = 4;
// The public rooms by level, then the friend-table room.
inline constexpr std::array<RoomRule, 4> kRooms = {{
    {101, kPublicRoomType, 0, 1},
    {102, kPublicRoomType, 200, 2},
    {103, kPublicRoomType, 1000, 3},
    {104, kFriendRoomType, 0, 1},
}};
const RoomRule* findRoom(int32_t roomId);

inline constexpr int64_t kStartingPoints = 0;
inline constexpr int64_t kStartingGold = 100;
// A new guest is called this followed by its user id ("游客10001"); no one
// may take a nickname of that shape.
inline constexpr std::string_view kGuestNicknamePrefix = "\xE6\xB8\xB8\xE5\xAE\xA2";  // 游客

inline constexpr size_t kMaxNicknameBytes = 15;

struct PriceRule {
    int32_t propId;
    int32_t currentPrice;  // what a purchase costs, in gold
    int32_t regularPrice;  // shown struck through when above the current price
};
// Board skins 1 to 5 (skin 0 is free and not sold).
inline constexpr std::array<PriceRule, 5> kPrices = {{
    {protocol::kBoardSkinPropBase + 1, 30, 30},
    {protocol::kBoardSkinPropBase + 2, 60, 60},
    {protocol::kBoardSkinPropBase + 3, 90, 90},
    {protocol::kBoardSkinPropBase + 4, 120, 120},
    {protocol::kBoardSkinPropBase + 5, 150, 150},
}};
const PriceRule* findPrice(int32_t propId);
// A bought skin lasts this many days (ten years: for good, in practice).
inline constexpr int32_t kPropDays = 3650;

// The reward after a watched video (0x5001 reason 3), whatever amount the
// client names, at most this many times a UTC day per account.
inline constexpr int32_t kVideoRewardGold = 1;
inline constexpr int32_t kVideoRewardsPerDay = 10;

}  // namespace server
