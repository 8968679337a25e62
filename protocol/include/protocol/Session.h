#pragma once
// Login and session bodies: log in and out, the login replies, the profile
// after an external-account login, where a returning user was, nicknames.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/Bytes.h"

namespace protocol {

// A body that is one user id: 0xA002 log out, 0xC011 records request,
// 0x4054 another player left, and the base of player_cut.
// | Offset | Width | Field            |
// |--------|-------|------------------|
// | 0      | 4     | user id, uint32  |
struct UserIdBody {
    static constexpr size_t kBytes = 4;
    uint32_t userId = 0;
    bool operator==(const UserIdBody&) const = default;
};
void encode(ByteWriter& w, const UserIdBody& m);
bool decode(ByteReader& r, UserIdBody& m);

// 0xA008 log in (every byte not listed is zero).
// | Offset | Width | Field                                              |
// |--------|-------|----------------------------------------------------|
// | 0      | 4     | game id, int32                                     |
// | 4      | 4     | platform, int32, always 2                          |
// | 8      | 4     | login type, int32: 0 guest, other external account |
// | 12     | 64    | account name, text; empty for a guest              |
// | 76     | 50    | account password, text; empty for a guest          |
// | 126    | 50    | device id, text                                    |
// | 176    | 1     | the letter 'A'                                     |
// | 177    | 32    | application version, text                          |
// | 209    | 67    | application package name, text                     |
// | 276    | 4     | 1 on a modified (rooted) device, else 0, int32     |
struct LoginRequest {
    static constexpr size_t kBytes = 280;
    static constexpr int32_t kPlatform = 2;
    static constexpr uint8_t kMarker = 'A';
    int32_t gameId = 0;
    int32_t platform = kPlatform;
    int32_t loginType = 0;
    std::string account;
    std::string password;
    std::string deviceId;
    uint8_t marker = kMarker;
    std::string appVersion;
    std::string packageName;
    int32_t rooted = 0;
    bool operator==(const LoginRequest&) const = default;
};
void encode(ByteWriter& w, const LoginRequest& m);
bool decode(ByteReader& r, LoginRequest& m);

// 0xA003 login accepted; the client keeps it whole as its login reply.
// | Offset | Width | Field                                                  |
// |--------|-------|--------------------------------------------------------|
// | 0      | 4     | user id, uint32                                        |
// | 4      | 64    | nickname, text                                         |
// | 68     | 1     | sex: 1 male                                            |
// | 69     | 67    | zero                                                   |
// | 136    | 8     | points, int64                                          |
// | 144    | 8     | gold, int64                                            |
// | 152    | 8     | second currency, int64                                 |
// | 160    | 1     | profile present: 0 = no external-account profile yet   |
// | 161    | 67    | zero                                                   |
// | 228    | 4     | reward counter, int32 (a kind-2 currency change adds   |
// |        |       | 43200)                                                 |
// | 232    | 4     | zero                                                   |
struct user_back {
    static constexpr size_t kBytes = 236;
    uint32_t userId = 0;
    std::string nickname;
    uint8_t sex = 0;
    int64_t points = 0;
    int64_t gold = 0;
    int64_t secondCurrency = 0;
    uint8_t profilePresent = 0;
    int32_t rewardCounter = 0;
    bool operator==(const user_back&) const = default;
};
void encode(ByteWriter& w, const user_back& m);
bool decode(ByteReader& r, user_back& m);

// 0xA004 extended login information, read only by the information panels.
// | Offset | Width | Field                                   |
// |--------|-------|-----------------------------------------|
// | 0      | 4     | user id, uint32                         |
// | 4      | 64    | customer-service contact, text          |
// | 68     | 128   | zero                                    |
struct user_back_ex {
    static constexpr size_t kBytes = 196;
    uint32_t userId = 0;
    std::string contact;
    bool operator==(const user_back_ex&) const = default;
};
void encode(ByteWriter& w, const user_back_ex& m);
bool decode(ByteReader& r, user_back_ex& m);

// 0xC001 profile after an external-account login.
// | Offset | Width | Field                                            |
// |--------|-------|--------------------------------------------------|
// | 0      | 4     | user id, uint32                                  |
// | 4      | 64    | account name ("qq_" or "weixin_" + open id), text|
// | 68     | 1     | sex: 1 male, else 0                              |
// | 69     | 64    | nickname, text                                   |
// | 133    | 128   | avatar address, text                             |
// | 261    | 64    | province, text                                   |
// | 325    | 64    | city, text                                       |
// | 389    | 3     | zero                                             |
struct ExternalProfile {
    static constexpr size_t kBytes = 392;
    uint32_t userId = 0;
    std::string account;
    uint8_t sex = 0;
    std::string nickname;
    std::string avatarUrl;
    std::string province;
    std::string city;
    bool operator==(const ExternalProfile&) const = default;
};
void encode(ByteWriter& w, const ExternalProfile& m);
bool decode(ByteReader& r, ExternalProfile& m);

// 0xC007 ask to return to the table after a re-login.
// | Offset | Width | Field            |
// |--------|-------|------------------|
// | 0      | 4     | user id, uint32  |
// | 4      | 4     | game id, int32   |
struct ReturnRequest {
    static constexpr size_t kBytes = 8;
    uint32_t userId = 0;
    int32_t gameId = 0;
    bool operator==(const ReturnRequest&) const = default;
};
void encode(ByteWriter& w, const ReturnRequest& m);
bool decode(ByteReader& r, ReturnRequest& m);

// 0xC004 where the returning user was.
// | Offset | Width | Field                                               |
// |--------|-------|-----------------------------------------------------|
// | 0      | 4     | user id, uint32                                     |
// | 4      | 4     | game id, int32                                      |
// | 8      | 4     | room id, int32                                      |
// | 12     | 4     | state, int32: 1 seated, no game running; 2 in a     |
// |        |       | running game; any other value: in no room           |
// | 16     | 4     | desk id, int32 (0 in no room)                       |
// | 20     | 4     | seat, int32 (0 in no room)                          |
struct user_state {
    static constexpr size_t kBytes = 24;
    static constexpr int32_t kSeated = 1;
    static constexpr int32_t kPlaying = 2;
    uint32_t userId = 0;
    int32_t gameId = 0;
    int32_t roomId = 0;
    int32_t state = 0;
    int32_t deskId = 0;
    int32_t seat = 0;
    bool operator==(const user_state&) const = default;
};
void encode(ByteWriter& w, const user_state& m);
// Refuses a seat other than 0 or 1 when the state is seated or playing.
bool decode(ByteReader& r, user_state& m);

// 0xC013 change nickname; 0xC014 nickname changed (the same layout).
// | Offset | Width | Field              |
// |--------|-------|--------------------|
// | 0      | 4     | user id, uint32    |
// | 4      | 64    | nickname, text     |
struct NicknameChange {
    static constexpr size_t kBytes = 68;
    uint32_t userId = 0;
    std::string nickname;
    bool operator==(const NicknameChange&) const = default;
};
using NicknameChanged = NicknameChange;
void encode(ByteWriter& w, const NicknameChange& m);
bool decode(ByteReader& r, NicknameChange& m);

}  // namespace protocol
