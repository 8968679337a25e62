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
    bool operator==(const message_head&) const = default;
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
    bool operator==(const RoutingPrefix&) const = default;
};
inline constexpr size_t kRoutingPrefixBytes = 12;

void encode(ByteWriter& w, const RoutingPrefix& p);
bool decode(ByteReader& r, RoutingPrefix& p);

// A whole payload: the head for `command`, then `body` as given.
std::vector<uint8_t> makePayload(uint16_t command, std::span<const uint8_t> body);

// A received payload split into its head and the bytes after it; false when
// the payload is shorter than a head.
bool splitPayload(std::span<const uint8_t> payload, message_head& head,
                  std::span<const uint8_t>& body);

// The routing prefix in front of a client's table message, and the body
// behind it; false when the bytes are shorter than a prefix.
bool splitRouted(std::span<const uint8_t> afterHead, RoutingPrefix& route,
                 std::span<const uint8_t>& body);

}  // namespace protocol
