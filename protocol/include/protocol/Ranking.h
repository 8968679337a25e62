#pragma once
// The ranking service's exchange: one frame each way, its payload a 12-byte
// header and a body.
//
// | Offset | Width | Request              | Reply                      |
// |--------|-------|----------------------|----------------------------|
// | 0      | 1     | 0                    | ignored                    |
// | 1      | 1     | 1                    | ignored                    |
// | 2      | 2     | 1                    | 0x1001                     |
// | 4      | 4     | command number       | the same command number    |
// | 8      | 4     | body length          | body length                |
// | 12     | n     | body                 | body                       |
//
// Registration (command 1). Request body, 52 bytes:
// | 0      | 4     | game number, int32                                |
// | 4      | 48    | device identifier, text (at most 47 bytes)        |
// Reply body, 4 bytes: the game flag, int32 (0 means refused).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "protocol/Bytes.h"

namespace protocol {

inline constexpr size_t kRankingHeaderBytes = 12;
inline constexpr uint16_t kRankingRequestMark = 1;
inline constexpr uint16_t kRankingReplyMark = 0x1001;
inline constexpr int32_t kRankingRegister = 1;
inline constexpr size_t kRegisterRequestBytes = 52;

struct RankingHeader {
    uint16_t mark = kRankingRequestMark;
    int32_t command = 0;
    int32_t bodyLength = 0;
};

struct RegisterRequest {
    int32_t gameNumber = 0;
    std::string deviceId;
};

// Whole payloads, header included.
std::vector<uint8_t> encodeRegisterRequest(const RegisterRequest& m);
std::vector<uint8_t> encodeRegisterReply(int32_t gameFlag);

// Server side: header and registration body of a request. Refuses a short
// payload, a body length that disagrees with the payload, and an unknown
// command.
bool decodeRankingHeader(std::span<const uint8_t> payload, RankingHeader& h);
bool decodeRegisterRequest(std::span<const uint8_t> payload, RegisterRequest& m);

// Client side: the game flag of a registration reply; 0 for any reply of the
// wrong shape (mark, command, body length 4, enough bytes).
int32_t decodeRegisterReply(std::span<const uint8_t> payload);

}  // namespace protocol
