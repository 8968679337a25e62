#pragma once
// The referee's numbers: the clocks (settings, so a test can shorten them),
// the request limits and the points by room level. docs/protocol.md ("The
// referee (server)") lists the same numbers.
#include <chrono>
#include <cstdint>

namespace server {

struct TableSettings {
    std::chrono::milliseconds turn{30000};       // one move
    std::chrono::milliseconds answer{10000};     // answering a take-back or draw request
    std::chrono::milliseconds grace{60000};      // a dropped player's seat is held this long
    std::chrono::milliseconds houseWait{10000};  // a lone player waits this long for a person
    bool housePlayers = true;                    // seat a computer player after the wait
    bool journal = false;                        // journal running games, hold sends for it
};

inline constexpr int kPullBacksPerGame = 3;
inline constexpr int kDrawOffersPerGame = 3;
// Draw offers and giving up are allowed from this round on; a round is one
// move of each player, so round 5 begins with the ninth stone to be placed.
inline constexpr int kFirstRoundForDrawAndGiveUp = 5;
// Quick chat: at most one phrase per player in this interval.
inline constexpr std::chrono::milliseconds kChatInterval{3000};

// Points never fall below this, as the client floors them.
inline constexpr int64_t kPointsFloor = -30;

struct RoomPoints {
    int64_t win;
    int64_t loss;
    int64_t draw;
    int64_t escape;  // leaving a running game (or staying away): a double loss
};
// By room level 1 to 3 (any other level counts as 1).
RoomPoints pointsForLevel(int32_t level);

// The computer level a house player plays at in a room of `level`.
int houseLevelFor(int32_t level);

// A house player's move never comes sooner than this after its turn began.
inline constexpr std::chrono::milliseconds kHouseShortestThink{500};

// House players are never accounts: their user ids are below every account's.
inline constexpr uint32_t kHouseUserId = 1;

}  // namespace server
