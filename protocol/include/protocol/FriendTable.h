#pragma once
// Friend-table bodies: creating and joining a private table by its code, and
// the table the server reports back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/Bytes.h"

namespace protocol {

// A join code is six characters; the field holds at most 15 bytes.
inline constexpr size_t kJoinCodeField = 16;

// 0xB115 create a friend table.
// | Offset | Width | Field                                                 |
// |--------|-------|-------------------------------------------------------|
// | 0      | 4     | game id, int32                                        |
// | 4      | 4     | user id, uint32                                       |
// | 8      | 4     | friend-table room id, int32 (the room of type 4; -1   |
// |        |       | when the room list has none)                          |
// | 12     | 128   | zero                                                  |
struct FriendTableCreate {
    static constexpr size_t kBytes = 140;
    int32_t gameId = 0;
    uint32_t userId = 0;
    int32_t roomId = -1;
    bool operator==(const FriendTableCreate&) const = default;
};
void encode(ByteWriter& w, const FriendTableCreate& m);
bool decode(ByteReader& r, FriendTableCreate& m);

// 0xB116 join a friend table by its code.
// | Offset | Width | Field                                   |
// |--------|-------|-----------------------------------------|
// | 0      | 4     | game id, int32                          |
// | 4      | 4     | user id, uint32                         |
// | 8      | 4     | friend-table room id, int32             |
// | 12     | 4     | zero                                    |
// | 16     | 16    | join code, text (at most 15 bytes)      |
struct FriendTableJoin {
    static constexpr size_t kBytes = 32;
    int32_t gameId = 0;
    uint32_t userId = 0;
    int32_t roomId = -1;
    std::string code;
    bool operator==(const FriendTableJoin&) const = default;
};
void encode(ByteWriter& w, const FriendTableJoin& m);
bool decode(ByteReader& r, FriendTableJoin& m);

// 0xB119 friend table created, 0xC006 the friend table on return.
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 4     | room id, int32                                 |
// | 4      | 4     | desk id, int32                                 |
// | 8      | 4     | user id of the table's owner, uint32           |
// | 12     | 144   | the table's text: its join code, text          |
struct _friend_desk_rsp {
    static constexpr size_t kBytes = 156;
    static constexpr size_t kTextField = 144;
    int32_t roomId = 0;
    int32_t deskId = 0;
    uint32_t ownerId = 0;
    std::string text;
    bool operator==(const _friend_desk_rsp&) const = default;
};
void encode(ByteWriter& w, const _friend_desk_rsp& m);
bool decode(ByteReader& r, _friend_desk_rsp& m);

// 0xB11B friend table joined: a _friend_desk_rsp whose byte 28, inside the
// text field, is the result. So the text is kept to 15 bytes with its
// terminator at 27, and a reader of the plain record still finds the code.
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 4     | room id, int32                                 |
// | 4      | 4     | desk id, int32                                 |
// | 8      | 4     | user id of the table's owner, uint32           |
// | 12     | 16    | the table's join code, text (at most 15 bytes) |
// | 28     | 1     | result: 0 joined                               |
// | 29     | 127   | zero                                           |
struct FriendDeskJoined {
    static constexpr size_t kBytes = 156;
    _friend_desk_rsp desk;  // desk.text holds at most 15 bytes
    uint8_t result = 0;
    bool operator==(const FriendDeskJoined&) const = default;
};
void encode(ByteWriter& w, const FriendDeskJoined& m);
bool decode(ByteReader& r, FriendDeskJoined& m);

// 0xB11C friend table not joined: the result byte at the same place.
// | Offset | Width | Field                                      |
// |--------|-------|--------------------------------------------|
// | 0      | 28    | zero                                       |
// | 28     | 1     | result: 1 the table is full, 2 no such table, |
// |        |       | 3 the table is on another game server      |
// | 29     | 3     | zero                                       |
struct FriendDeskRefused {
    static constexpr size_t kBytes = 32;
    static constexpr uint8_t kFull = 1;
    static constexpr uint8_t kNoSuchTable = 2;
    // The code is a table of another live server: the gateway's 0x1012 names it.
    static constexpr uint8_t kElsewhere = 3;
    uint8_t result = 0;
    bool operator==(const FriendDeskRefused&) const = default;
};
void encode(ByteWriter& w, const FriendDeskRefused& m);
bool decode(ByteReader& r, FriendDeskRefused& m);

}  // namespace protocol
