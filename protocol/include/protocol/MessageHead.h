#pragma once
// `message_head`, first in every game-server payload:
//
// | Offset | Width | Field                                              |
// |--------|-------|----------------------------------------------------|
// | 0      | 1     | 1 in what we send; not examined on receipt         |
// | 1      | 1     | 1 in what we send; not examined on receipt         |
// | 2      | 2     | command, uint16                                    |
//
// In-table messages a client sends carry a routing prefix between the head
// and the body (RoutingPrefix); the server's messages never do.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/Bytes.h"

namespace protocol {

inline constexpr size_t kHeadBytes = 4;

struct message_head {
    uint8_t lead0 = 1;
    uint8_t lead1 = 1;
    uint16_t command = 0;
};

void encode(ByteWriter& w, const message_head& h);
bool decode(ByteReader& r, message_head& h);

// | Offset | Width | Field                      |
// |--------|-------|----------------------------|
// | 0      | 4     | room id, int32             |
// | 4      | 4     | desk id, int32             |
// | 8      | 4     | user id, uint32            |
struct RoutingPrefix {
    int32_t roomId = 0;
    int32_t deskId = 0;
    uint32_t userId = 0;
};
inline constexpr size_t kRoutingPrefixBytes = 12;

void encode(ByteWriter& w, const RoutingPrefix& p);
bool decode(ByteReader& r, RoutingPrefix& p);

// A whole payload: the head for `command`, then `body` as given.
std::vector<uint8_t> makePayload(uint16_t command, std::span<const uint8_t> body);

}  // namespace protocol
