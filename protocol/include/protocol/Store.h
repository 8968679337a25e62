#pragma once
// Store and currency bodies: currency updates and changes, buying props, the
// user's props and the store's price list. Amounts a client sends are only
// its wish: the server decides prices and rewards itself.
#include <array>
#include <cstddef>
#include <cstdint>

#include "protocol/Bytes.h"

namespace protocol {

// 0x4014 currency and points update, 0x5002 change done, 0x5003 refused.
// | Offset | Width | Field                                                  |
// |--------|-------|--------------------------------------------------------|
// | 0      | 4     | user id, uint32                                        |
// | 4      | 4     | game id, int32                                         |
// | 8      | 4     | new gold, int32                                        |
// | 12     | 4     | new second currency, int32                             |
// | 16     | 4     | new points, int32                                      |
// | 20     | 4     | kind, int32 (0x5002 kind 2: the reward counter grows)  |
struct CurrencyUpdate {
    static constexpr size_t kBytes = 24;
    static constexpr int32_t kRewardKind = 2;      // 0x5002: counter + 43200
    static constexpr int32_t kGiveBeansKind = 65;  // 0x4014: a hook the game leaves empty
    uint32_t userId = 0;
    int32_t gameId = 0;
    int32_t gold = 0;
    int32_t secondCurrency = 0;
    int32_t points = 0;
    int32_t kind = 0;
    bool operator==(const CurrencyUpdate&) const = default;
};
void encode(ByteWriter& w, const CurrencyUpdate& m);
bool decode(ByteReader& r, CurrencyUpdate& m);

// 0x5001 currency change (the lobby's reward after a watched video:
// gold 1, second currency 0, reason 3).
// | Offset | Width | Field                             |
// |--------|-------|-----------------------------------|
// | 0      | 4     | game id, int32                    |
// | 4      | 4     | user id, uint32                   |
// | 8      | 4     | gold change, int32                |
// | 12     | 4     | second currency change, int32     |
// | 16     | 4     | reason, int32 (3: video reward)   |
struct CurrencyChangeRequest {
    static constexpr size_t kBytes = 20;
    static constexpr int32_t kVideoReward = 3;
    int32_t gameId = 0;
    uint32_t userId = 0;
    int32_t goldChange = 0;
    int32_t secondChange = 0;
    int32_t reason = 0;
    bool operator==(const CurrencyChangeRequest&) const = default;
};
void encode(ByteWriter& w, const CurrencyChangeRequest& m);
bool decode(ByteReader& r, CurrencyChangeRequest& m);

// 0x5004 buy a prop; 0x5007 prop bought (the same layout, with the server's
// own price and duration).
// | Offset | Width | Field                                           |
// |--------|-------|-------------------------------------------------|
// | 0      | 4     | game id, int32                                  |
// | 4      | 4     | user id, uint32                                 |
// | 8      | 4     | gold change, int32 (minus the price)            |
// | 12     | 4     | second currency change, int32                   |
// | 16     | 4     | prop id, int32 (board skin n is 1024 + n)       |
// | 20     | 4     | count, int32                                    |
// | 24     | 4     | duration in days, int32                         |
struct BuyRequest {
    static constexpr size_t kBytes = 28;
    int32_t gameId = 0;
    uint32_t userId = 0;
    int32_t goldChange = 0;
    int32_t secondChange = 0;
    int32_t propId = 0;
    int32_t count = 0;
    int32_t days = 0;
    bool operator==(const BuyRequest&) const = default;
};
using BuyReply = BuyRequest;
void encode(ByteWriter& w, const BuyRequest& m);
bool decode(ByteReader& r, BuyRequest& m);

inline constexpr int32_t kBoardSkinPropBase = 1024;
inline constexpr size_t kPropSlots = 64;

// 0x5006 the user's props; slot i of each array belongs together, a prop id
// of 0 is an empty slot.
// | Offset | Width | Field                                            |
// |--------|-------|--------------------------------------------------|
// | 0      | 4     | user id, uint32                                  |
// | 4      | 4     | game id, int32                                   |
// | 8      | 256   | prop ids, 64 x uint32                            |
// | 264    | 256   | first values, 64 x int32: how many are held      |
// | 520    | 256   | second values, 64 x int32: days left (owned: 1+) |
struct _user_buy_info_get {
    static constexpr size_t kBytes = 776;
    uint32_t userId = 0;
    int32_t gameId = 0;
    std::array<uint32_t, kPropSlots> propIds{};
    std::array<int32_t, kPropSlots> firstValues{};
    std::array<int32_t, kPropSlots> secondValues{};
    bool operator==(const _user_buy_info_get&) const = default;
};
void encode(ByteWriter& w, const _user_buy_info_get& m);
bool decode(ByteReader& r, _user_buy_info_get& m);

// 0x5011 the store's price list; a prop id of 0 is an empty slot.
// | Offset | Width | Field                                               |
// |--------|-------|-----------------------------------------------------|
// | 0      | 4     | user id, uint32                                     |
// | 4      | 4     | game id, int32                                      |
// | 8      | 256   | prop ids, 64 x uint32                               |
// | 264    | 512   | 64 pairs (current price, regular price) of int32    |
struct _request_store_price_result {
    static constexpr size_t kBytes = 776;
    uint32_t userId = 0;
    int32_t gameId = 0;
    std::array<uint32_t, kPropSlots> propIds{};
    std::array<int32_t, kPropSlots> currentPrices{};
    std::array<int32_t, kPropSlots> regularPrices{};
    bool operator==(const _request_store_price_result&) const = default;
};
void encode(ByteWriter& w, const _request_store_price_result& m);
bool decode(ByteReader& r, _request_store_price_result& m);

}  // namespace protocol
