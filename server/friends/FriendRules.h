#pragma once
// The friend system's numbers, all the server's own. docs/protocol.md
// ("Friends (server)") lists the same numbers.
#include <cstddef>
#include <cstdint>

namespace server {

// Friends a side may have; the game shows "n/60".
inline constexpr size_t kMaxFriends = 60;
// Applications waiting for one person; more are refused until some are answered.
inline constexpr size_t kMaxPendingApplications = 50;
// Search results at most.
inline constexpr size_t kSearchLimit = 20;
// A remark as the game's input takes it.
inline constexpr size_t kMaxRemarkBytes = 39;
// A chat text as the game's input takes it.
inline constexpr size_t kMaxChatBytes = 100;
// Chat messages a connection may send: on average per second, and in a burst.
inline constexpr double kChatPerSecond = 2.0;
inline constexpr double kChatBurst = 6.0;
inline constexpr int64_t kSecondsPerDay = 86400;

}  // namespace server
