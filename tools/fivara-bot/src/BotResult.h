#pragma once
// What one bot did, handed back when it stops.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace bot {

enum class GameOutcome { Won, Lost, Drawn };

struct GameRecord {
    GameOutcome outcome = GameOutcome::Drawn;
    int32_t reason = 0;  // GameOverStruct's reason
    int32_t seat = 0;    // the bot's seat in that game
    int64_t change = 0;  // the bot's points change as the server sent it
    std::string board;   // the board at the end (TableBoard::text)
    int moves = 0;       // moves echoed during the game, both players
};

struct BotResult {
    int index = 0;  // the bot's number in its swarm
    bool ok = false;
    std::string error;  // set when !ok
    uint32_t userId = 0;
    std::string nickname;
    int32_t roomId = 0;
    int64_t points = 0;  // the latest total the server sent
    std::vector<GameRecord> games;
    int movesSent = 0;
    // The first call to move and the last game over this bot saw (the
    // window in which its moves were made); unset without a game.
    std::chrono::steady_clock::time_point playStarted{};
    std::chrono::steady_clock::time_point playEnded{};
    // From each move's scheduled send time to its echo (0x4023), microseconds.
    std::vector<uint32_t> echoMicros;
    // How late the bot itself sent each move (a busy loop): from the later of
    // the move's scheduled time and the call to move, microseconds.
    std::vector<uint32_t> sendLateMicros;

    // The load roles (microseconds from the due time, like echoMicros): a
    // chat message to its receiver's receipt (0xBA5C), a hall opening's
    // message to its answer (the room list, the friend list).
    std::vector<uint32_t> chatMicros;
    std::vector<uint32_t> hallMicros;
    int chatsSent = 0;
    int chatsRefused = 0;  // answered with 0xBA5B
    int hallsOpened = 0;
    bool befriended = false;  // a chat bot and its partner became friends
    // Messages sent and received after the warm-up (--warm-up).
    uint64_t messagesSent = 0;
    uint64_t messagesReceived = 0;

    int count(GameOutcome o) const;
};

// One line: the bot's games and points, or its error.
std::string describe(const BotResult& r);

}  // namespace bot
