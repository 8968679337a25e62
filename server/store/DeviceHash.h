#pragma once
// What the store keeps of a device id: a keyed hash (HMAC-SHA-256 with the
// server's own salt), so the store file alone does not tell which devices
// play here or let anyone log in as one of them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

inline constexpr size_t kDeviceSaltBytes = 32;

// A new random salt from the system's generator; empty when it has none.
std::vector<uint8_t> newDeviceSalt();

// 64 lower-case hex digits of HMAC-SHA-256(salt, package + '\0' + device id).
std::string deviceHash(const std::vector<uint8_t>& salt, std::string_view package,
                       std::string_view deviceId);

}  // namespace server
