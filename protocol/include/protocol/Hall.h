#pragma once
// Hall bodies: the room list, entering and leaving rooms, asking for a
// partner, the user's records per game. The room list (0xB101 reply) and the
// records (0xC012) are lists of room_info and user_gamesinfo (decodeList).
#include <cstddef>
#include <cstdint>

#include "protocol/Bytes.h"

namespace protocol {

// 0x5005 props, 0x5010 store prices, 0xB101 room list: the request.
// | Offset | Width | Field            |
// |--------|-------|------------------|
// | 0      | 4     | game id, int32   |
// | 4      | 4     | user id, uint32  |
struct GameAndUserRequest {
    static constexpr size_t kBytes = 8;
    int32_t gameId = 0;
    uint32_t userId = 0;
    bool operator==(const GameAndUserRequest&) const = default;
};
void encode(ByteWriter& w, const GameAndUserRequest& m);
bool decode(ByteReader& r, GameAndUserRequest& m);

// 0xB002 ask for pairing, 0xB102 enter a room, 0xB103 leave the table.
// | Offset | Width | Field            |
// |--------|-------|------------------|
// | 0      | 4     | room id, int32   |
// | 4      | 4     | user id, uint32  |
struct RoomAndUserRequest {
    static constexpr size_t kBytes = 8;
    int32_t roomId = 0;
    uint32_t userId = 0;
    bool operator==(const RoomAndUserRequest&) const = default;
};
void encode(ByteWriter& w, const RoomAndUserRequest& m);
bool decode(ByteReader& r, RoomAndUserRequest& m);

// One room of the 0xB101 reply.
// | Offset | Width | Field                                               |
// |--------|-------|-----------------------------------------------------|
// | 0      | 4     | game id, int32                                      |
// | 4      | 4     | room id, int32                                      |
// | 8      | 4     | room type, int32: 4 the friend-table room           |
// | 12     | 4     | people in the room, int32                           |
// | 16     | 4     | zero                                                |
// | 20     | 4     | minimum points to play, int32 (0 free)              |
// | 24     | 8     | zero                                                |
// | 32     | 4     | room level, int32: 1 beginner, 2 middle, 3 advanced |
// | 36     | 4     | zero                                                |
// | 40     | 1     | 1 = show a banner advert while playing here         |
// | 41     | 3     | zero                                                |
struct room_info {
    static constexpr size_t kBytes = 44;
    static constexpr int32_t kFriendRoomType = 4;
    int32_t gameId = 0;
    int32_t roomId = 0;
    int32_t roomType = 0;
    int32_t people = 0;
    int32_t minPoints = 0;
    int32_t level = 0;
    uint8_t showAdvert = 0;
    bool operator==(const room_info&) const = default;
};
void encode(ByteWriter& w, const room_info& m);
bool decode(ByteReader& r, room_info& m);

// The user's record in one game: 0xB104, and one of the 0xC012 list.
// | Offset | Width | Field              |
// |--------|-------|--------------------|
// | 0      | 4     | user id, uint32    |
// | 4      | 4     | game id, int32     |
// | 8      | 8     | points, int64      |
// | 16     | 16    | zero               |
// | 32     | 4     | wins, int32        |
// | 36     | 4     | losses, int32      |
// | 40     | 4     | escapes, int32     |
// | 44     | 4     | draws, int32       |
struct user_gamesinfo {
    static constexpr size_t kBytes = 48;
    uint32_t userId = 0;
    int32_t gameId = 0;
    int64_t points = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t escapes = 0;
    int32_t draws = 0;
    bool operator==(const user_gamesinfo&) const = default;
};
void encode(ByteWriter& w, const user_gamesinfo& m);
bool decode(ByteReader& r, user_gamesinfo& m);

}  // namespace protocol
