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

// What a bot does once it has logged in. A load run mixes them.
enum class BotRole {
    Play,  // rooms, pairing, games (the default)
    Idle,  // stays logged in with its heartbeat, nothing else
    Hall,  // opens the hall on a timetable: the room list and the friend list
    Chat,  // befriends its partner in the swarm, then chats with it on a timetable
};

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
    // A paced game (0: off): the game's n-th move is due at its first call
    // to move plus a phase of the desk's own plus n periods, a fixed
    // timetable whatever the server's answers take. A move is sent when it
    // is due or when it is called, whichever is later, and its latency is
    // counted from the due time, so a slow answer makes every move behind it
    // late too. Wins over moveDelay.
    std::chrono::milliseconds movePeriod{0};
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

    BotRole role = BotRole::Play;
    // The hall bots' and the chat bots' timetables: the n-th opening (or
    // message) is due at the bot's start of it plus a phase of its own plus
    // n periods, and its latency counts from the due time, so a stalled
    // server cannot hide its stall by slowing the bots down.
    std::chrono::milliseconds hallPeriod{5000};
    std::chrono::milliseconds chatPeriod{2000};
    // Set: the second bot of each chat pair logs in to this game server, so
    // that the pair's messages cross servers (a run of several servers).
    HostPort partnerServer;
    // A bounded load run (0: off): after this long every bot still running
    // logs out and counts as finished, whatever it was doing.
    std::chrono::seconds runFor{0};
    // Latencies of what was due in the run's first this long, and messages
    // before it, are not kept: the logins, the friend making and the pairing
    // are not the steady load.
    std::chrono::milliseconds warmUp{0};
    // The bots start spread over this long rather than all at once, so that
    // thousands of connections do not overflow the server's accept queue.
    std::chrono::milliseconds ramp{0};
};

// Parses the command line (without the program name). False with `error`
// set on a malformed or unknown argument.
bool parseBotOptions(const std::vector<std::string>& args, BotOptions& out, std::string& error);

std::string botUsage();

}  // namespace bot
