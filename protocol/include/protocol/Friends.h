#pragma once
// The friend system's and the private chat's bodies (0xBA10-0xBA72): the
// friend record, the requests, the pushes, chat messages and receipts.
// docs/protocol.md ("Friends (server)") says what the server makes of them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/Bytes.h"

namespace protocol {

inline constexpr uint16_t kCmdFriendList = 0xBA10;         // sent: FriendUserRequest
inline constexpr uint16_t kCmdFriendListReply = 0xBA11;    // received: list of friend_info
inline constexpr uint16_t kCmdApplyList = 0xBA20;          // sent: FriendUserRequest
inline constexpr uint16_t kCmdApplyListReply = 0xBA21;     // received: list of friend_info
inline constexpr uint16_t kCmdFriendSearch = 0xBA30;       // sent: FriendSearchRequest
inline constexpr uint16_t kCmdFriendSearchReply = 0xBA31;  // received: list of friend_info
inline constexpr uint16_t kCmdFriendAdd = 0xBA40;          // sent: FriendPairRequest
inline constexpr uint16_t kCmdFriendAddDone = 0xBA41;      // received: empty
inline constexpr uint16_t kCmdFriendAddRefused = 0xBA42;   // received: empty
inline constexpr uint16_t kCmdFriendApplied = 0xBA43;      // received: friend_info of the applicant
inline constexpr uint16_t kCmdFriendAnswer = 0xBA45;       // sent: FriendApplyAnswer
inline constexpr uint16_t kCmdFriendAnswerDone = 0xBA46;   // received: empty
inline constexpr uint16_t kCmdFriendAnswerFull = 0xBA47;   // received: empty
inline constexpr uint16_t kCmdFriendAdded = 0xBA48;        // received: friend_info
inline constexpr uint16_t kCmdFriendDelete = 0xBA4A;       // sent: FriendPairRequest
inline constexpr uint16_t kCmdFriendDeleteDone = 0xBA4B;   // received: empty
inline constexpr uint16_t kCmdFriendDeleteRefused = 0xBA4C;  // received: empty
inline constexpr uint16_t kCmdFriendRemoved = 0xBA4D;        // received: UserIdBody
inline constexpr uint16_t kCmdFriendInvite = 0xBA50;         // both: request_friend_play_game
inline constexpr uint16_t kCmdFriendInviteAnswer = 0xBA51;   // both: FriendInviteAnswer
inline constexpr uint16_t kCmdFriendInviteResult = 0xBA52;   // received: FriendInviteResult
inline constexpr uint16_t kCmdFriendChat = 0xBA5A;           // both: FriendChatMessage
inline constexpr uint16_t kCmdFriendChatFailed = 0xBA5B;     // received: FriendChatReceipt
inline constexpr uint16_t kCmdFriendChatReceipt = 0xBA5C;    // both: FriendChatReceipt
inline constexpr uint16_t kCmdFriendState = 0xBA65;          // received: _st_friend_state
inline constexpr uint16_t kCmdFriendRemark = 0xBA70;         // sent: FriendRemarkRequest
inline constexpr uint16_t kCmdFriendRemarkDone = 0xBA71;     // received: FriendRemarkRequest
inline constexpr uint16_t kCmdFriendRemarkRefused = 0xBA72;  // received: empty

// A friend's online state.
inline constexpr int32_t kFriendOffline = 0;
inline constexpr int32_t kFriendFree = 1;
inline constexpr int32_t kFriendInGame = 2;
// Anything but 1 and 2 is offline.
inline constexpr int32_t friendStateOrOffline(int32_t state) {
    return state == kFriendFree || state == kFriendInGame ? state : kFriendOffline;
}

// A friend, an applicant or a search result.
// | Offset | Width | Field                                         |
// |--------|-------|-----------------------------------------------|
// | 0      | 4     | user id, uint32                               |
// | 4      | 64    | nickname, text                                |
// | 68     | 64    | remark the owner gave this friend, text       |
// | 132    | 1     | sex: 1 male                                   |
// | 133    | 3     | zero                                          |
// | 136    | 16    | wins, losses, escapes, draws, int32 each      |
// | 152    | 8     | points, int64                                 |
// | 160    | 16    | zero                                          |
// | 176    | 128   | avatar address, text (empty: none)            |
// | 304    | 4     | online state, int32: 0 offline, 1 free, 2 game|
// | 308    | 8     | state details 1 and 2, uint32 each            |
// | 316    | 4     | whole days offline, int32                     |
// | 320    | 92    | zero                                          |
// The state is read as it stands; friendStateOrOffline judges it.
struct friend_info {
    static constexpr size_t kBytes = 412;
    static constexpr size_t kNameField = 64;
    static constexpr size_t kAvatarField = 128;
    uint32_t userId = 0;
    std::string nickname;
    std::string remark;
    uint8_t sex = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t escapes = 0;
    int32_t draws = 0;
    int64_t points = 0;
    std::string avatar;
    int32_t state = kFriendOffline;
    uint32_t detail1 = 0;
    uint32_t detail2 = 0;
    int32_t daysOffline = 0;
    bool operator==(const friend_info&) const = default;
};
void encode(ByteWriter& w, const friend_info& m);
bool decode(ByteReader& r, friend_info& m);

// 0xBA65 a friend's online state changed.
// | Offset | Width | Field                  |
// |--------|-------|------------------------|
// | 0      | 4     | user id, uint32        |
// | 4      | 4     | state, int32           |
// | 8      | 8     | details 1 and 2, uint32|
struct _st_friend_state {
    static constexpr size_t kBytes = 16;
    uint32_t userId = 0;
    int32_t state = kFriendOffline;
    uint32_t detail1 = 0;
    uint32_t detail2 = 0;
    bool operator==(const _st_friend_state&) const = default;
};
void encode(ByteWriter& w, const _st_friend_state& m);
bool decode(ByteReader& r, _st_friend_state& m);

// 0xBA10 friend list, 0xBA20 application list.
// | 0 | 4 | user id, uint32 | 4 | 24 | zero |
struct FriendUserRequest {
    static constexpr size_t kBytes = 28;
    uint32_t userId = 0;
    bool operator==(const FriendUserRequest&) const = default;
};
void encode(ByteWriter& w, const FriendUserRequest& m);
bool decode(ByteReader& r, FriendUserRequest& m);

// 0xBA30 search by id or nickname.
// | 0 | 4 | user id, uint32 | 4 | 160 | search key, text |
struct FriendSearchRequest {
    static constexpr size_t kBytes = 164;
    static constexpr size_t kKeyField = 160;
    uint32_t userId = 0;
    std::string key;
    bool operator==(const FriendSearchRequest&) const = default;
};
void encode(ByteWriter& w, const FriendSearchRequest& m);
bool decode(ByteReader& r, FriendSearchRequest& m);

// 0xBA40 ask the target to become a friend, 0xBA4A end a friendship.
// | 0 | 4 | user id | 4 | 4 | the other user's id | 8 | 24 | zero |
struct FriendPairRequest {
    static constexpr size_t kBytes = 32;
    uint32_t userId = 0;
    uint32_t otherId = 0;
    bool operator==(const FriendPairRequest&) const = default;
};
void encode(ByteWriter& w, const FriendPairRequest& m);
bool decode(ByteReader& r, FriendPairRequest& m);

// 0xBA45 answer an application.
// | 0 | 4 | user id | 4 | 4 | applicant id | 8 | 4 | answer: 1 accept, 2 refuse | 12 | 24 | zero |
// Another answer is refused.
struct FriendApplyAnswer {
    static constexpr size_t kBytes = 36;
    static constexpr uint32_t kAccept = 1;
    static constexpr uint32_t kRefuse = 2;
    uint32_t userId = 0;
    uint32_t applicantId = 0;
    uint32_t answer = kRefuse;
    bool operator==(const FriendApplyAnswer&) const = default;
};
void encode(ByteWriter& w, const FriendApplyAnswer& m);
bool decode(ByteReader& r, FriendApplyAnswer& m);

// 0xBA70 give a friend a remark; 0xBA71 the remark as the server keeps it.
// | 0 | 4 | user id | 4 | 4 | friend id | 8 | 64 | remark, text (empty: none) |
struct FriendRemarkRequest {
    static constexpr size_t kBytes = 72;
    static constexpr size_t kRemarkField = 64;
    uint32_t userId = 0;
    uint32_t friendId = 0;
    std::string remark;
    bool operator==(const FriendRemarkRequest&) const = default;
};
void encode(ByteWriter& w, const FriendRemarkRequest& m);
bool decode(ByteReader& r, FriendRemarkRequest& m);

// 0xBA50 a game invitation into the inviter's friend table.
// | 0  | 4  | inviter id                                   |
// | 4  | 64 | inviter nickname, text                       |
// | 68 | 4  | invitee id                                   |
// | 72 | 12 | the inviter's friend table: room id, 2 words |
// | 84 | 64 | the friend table's code text                 |
struct request_friend_play_game {
    static constexpr size_t kBytes = 148;
    uint32_t inviterId = 0;
    std::string inviterName;
    uint32_t inviteeId = 0;
    uint32_t room[3] = {0, 0, 0};
    std::string roomCode;
    bool operator==(const request_friend_play_game&) const = default;
};
void encode(ByteWriter& w, const request_friend_play_game& m);
bool decode(ByteReader& r, request_friend_play_game& m);

// 0xBA51 the answer to an invitation.
// | 0 | 4 | user id | 4 | 64 | user nickname | 68 | 4 | inviter id |
// | 72 | 4 | answer: 1 accept, 2 refuse (others are kept as they are) | 76 | 48 | zero |
struct FriendInviteAnswer {
    static constexpr size_t kBytes = 124;
    uint32_t userId = 0;
    std::string nickname;
    uint32_t inviterId = 0;
    uint32_t answer = 0;
    bool operator==(const FriendInviteAnswer&) const = default;
};
void encode(ByteWriter& w, const FriendInviteAnswer& m);
bool decode(ByteReader& r, FriendInviteAnswer& m);

// 0xBA52 the result of accepting an invitation.
// | 0 | 4 | zero | 4 | 1 | result: 0 failed | 5 | 3 | zero | 8 | 4 | reason, int32 |
struct FriendInviteResult {
    static constexpr size_t kBytes = 12;
    uint8_t result = 0;
    int32_t reason = 0;
    bool operator==(const FriendInviteResult&) const = default;
};
void encode(ByteWriter& w, const FriendInviteResult& m);
bool decode(ByteReader& r, FriendInviteResult& m);

// 0xBA5A a chat message.
// | 0  | 4   | kind: 1 first sending, 2 repeated after a missing receipt |
// | 4  | 4   | sequence number of the sender                             |
// | 8  | 4   | sender id                                                 |
// | 12 | 4   | receiver id                                               |
// | 16 | 8   | route words 1 and 2 (the receiver's state details)        |
// | 24 | 200 | text, UTF-8                                               |
struct FriendChatMessage {
    static constexpr size_t kBytes = 224;
    static constexpr size_t kTextField = 200;
    static constexpr uint32_t kFirst = 1;
    static constexpr uint32_t kRepeated = 2;
    uint32_t kind = kFirst;
    uint32_t sequence = 0;
    uint32_t senderId = 0;
    uint32_t receiverId = 0;
    uint32_t route1 = 0;
    uint32_t route2 = 0;
    std::string text;
    bool operator==(const FriendChatMessage&) const = default;
};
void encode(ByteWriter& w, const FriendChatMessage& m);
bool decode(ByteReader& r, FriendChatMessage& m);

// 0xBA5C a receipt, 0xBA5B the server's report that a message was not
// delivered.
// | 0  | 4 | kind: 3 a client's receipt, 4 the server's failure report |
// | 4  | 4 | sequence number of the message                            |
// | 8  | 8 | the message's route words                                 |
// | 16 | 4 | the message's sender id                                   |
// | 20 | 4 | the message's receiver id                                 |
struct FriendChatReceipt {
    static constexpr size_t kBytes = 24;
    static constexpr uint32_t kReceipt = 3;
    static constexpr uint32_t kNotDelivered = 4;
    uint32_t kind = kReceipt;
    uint32_t sequence = 0;
    uint32_t route1 = 0;
    uint32_t route2 = 0;
    uint32_t senderId = 0;
    uint32_t receiverId = 0;
    bool operator==(const FriendChatReceipt&) const = default;
};
void encode(ByteWriter& w, const FriendChatReceipt& m);
bool decode(ByteReader& r, FriendChatReceipt& m);

}  // namespace protocol
