#pragma once
// What one run of fivara-bot is asked to do: where the game server is, which
// room, which computer level, how many games, how many bots.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bot {

// Level 0 is no engine: the bot fills its own half of a pattern in which
// neither colour can make five, so two such bots play the board full (a
// draw after 225 moves) at once. It is meant for load runs.
inline constexpr int kFillerLevel = 0;

struct HostPort {
    std::string host;
    uint16_t port = 0;
};

struct BotOptions {
    HostPort gateway;    // asked for the game server when no direct server is given
    HostPort server;     // the game server itself; set, it wins over the gateway
    int32_t roomId = 0;  // 0: the first public room of the room list
    int level = 3;
    std::string deviceId;  // empty: one of its own per run (and per bot of a swarm)
    int games = 1;         // 0: log in, enter the room and leave
    int swarm = 1;
    bool quiet = false;
    // Between being called to move and sending the move; the move's latency
    // is counted from this scheduled time, so a late send shows up in it.
    std::chrono::milliseconds moveDelay{0};
    // At most this many moves a second from one bot (0: no limit). The
    // server closes a connection above 20 messages a second (bursts of 40);
    // a fast level against a fast partner would pass that at once.
    int maxMoveRate = 10;
    // The whole run stops after this long, every bot still playing with an
    // error (0: no limit).
    std::chrono::seconds timeLimit{0};
    // No message at all from the server for this long (it answers every
    // heartbeat, sent each 10 s) counts as a lost server.
    std::chrono::milliseconds silenceLimit{35000};
    uint32_t frameWord = 0;  // 0: the default frame word
    // A quick-chat phrase (1-7) said back, half a second later, to each
    // phrase of the other player; 0: the bot says nothing.
    int chatAnswer = 0;
};

// Parses the command line (without the program name). False with `error`
// set on a malformed or unknown argument.
bool parseBotOptions(const std::vector<std::string>& args, BotOptions& out, std::string& error);

std::string botUsage();

}  // namespace bot
