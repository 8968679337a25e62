#pragma once
// Settings of the system that the game (fivara.conf) and fivara-server
// (fivara-server.conf) must agree on. These are the defaults of both files, so
// a fresh checkout plays online against a server on this machine.
#include <cstddef>
#include <cstdint>

namespace protocol {

// Every whole little-endian word of a frame's payload is XORed with this.
inline constexpr uint32_t kDefaultFrameWord = 0x5A3C96E1u;

inline constexpr const char* kDefaultGatewayHost = "127.0.0.1";
inline constexpr const char* kDefaultFallbackAddress = "127.0.0.1";
inline constexpr uint16_t kGatewayPort = 6200;
inline constexpr uint16_t kDefaultGameServerPort = 6300;
inline constexpr uint16_t kRankingPort = 6600;
// The small HTTP file endpoint that the gateway lookup races the resolver with.
inline constexpr uint16_t kDefaultFileStorePort = 6280;

// The game's id among the server's games (the hub's online button chooses it,
// the lobby keeps records under it), and its number at the ranking service:
// two different numbering schemes.
inline constexpr int32_t kDefaultGameId = 3;
inline constexpr int32_t kRankingGameNumber = 22;

// Payload caps: checked on the length prefix, before anything is allocated.
inline constexpr size_t kMaxPayload = 1u << 20;
inline constexpr size_t kMaxPayloadBeforeLogin = 64u << 10;

}  // namespace protocol
