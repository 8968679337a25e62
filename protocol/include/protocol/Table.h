#pragma once
// Table and game bodies. Seat 0 plays Black and moves first, seat 1 White; a
// stone is 1 Black, 2 White, 0 an empty point; a point (x, y) has x the column
// 0-14 from the left and y the row 0-14 from the bottom. The client's own
// sends of 0x4022, 0x4024-0x4028, 0x4040, 0x4041 and 0x4050 carry the routing
// prefix (MessageHead.h) before these bodies; the server's never do.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/Body.h"
#include "protocol/Bytes.h"
#include "protocol/Session.h"

namespace protocol {

// 0x4011 a player's connection dropped, 0x4012 a dropped player came back.
using player_cut = UserIdBody;

// One player at the table: 0x4052, and one of the 0x4010 and 0x4053 lists.
// | Offset | Width | Field                                          |
// |--------|-------|------------------------------------------------|
// | 0      | 4     | user id, uint32                                |
// | 4      | 4     | zero                                           |
// | 8      | 8     | points, int64                                  |
// | 16     | 4     | wins, int32                                    |
// | 20     | 4     | losses, int32                                  |
// | 24     | 4     | escapes, int32                                 |
// | 28     | 4     | draws, int32                                   |
// | 32     | 4     | desk id, int32                                 |
// | 36     | 4     | seat, int32: 0 or 1                            |
// | 40     | 8     | gold, int64                                    |
// | 48     | 8     | second currency, int64                         |
// | 56     | 1     | sex: 1 male                                    |
// | 57     | 64    | nickname, text                                 |
// | 121    | 139   | avatar picture address (HTTP URL), text        |
struct player_info {
    static constexpr size_t kBytes = 260;
    uint32_t userId = 0;
    int64_t points = 0;
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t escapes = 0;
    int32_t draws = 0;
    int32_t deskId = 0;
    int32_t seat = 0;
    int64_t gold = 0;
    int64_t secondCurrency = 0;
    uint8_t sex = 0;
    std::string nickname;
    std::string avatarUrl;
    bool operator==(const player_info&) const = default;
};
void encode(ByteWriter& w, const player_info& m);
bool decode(ByteReader& r, player_info& m);  // refuses a seat other than 0, 1

// 0x4021 whose turn, with the turn time.
// | Offset | Width | Field                           |
// |--------|-------|---------------------------------|
// | 0      | 4     | seat to move, int32             |
// | 4      | 4     | zero                            |
// | 8      | 4     | seconds for this turn, int32    |
struct CallMoveStruct {
    static constexpr size_t kBytes = 12;
    int32_t seat = 0;
    int32_t seconds = 0;
    bool operator==(const CallMoveStruct&) const = default;
};
void encode(ByteWriter& w, const CallMoveStruct& m);
bool decode(ByteReader& r, CallMoveStruct& m);

// 0x4022 my move, 0x4023 a move was made.
// | Offset | Width | Field                                      |
// |--------|-------|--------------------------------------------|
// | 0      | 4     | seat of the mover, int32                   |
// | 4      | 4     | x, int32                                   |
// | 8      | 4     | y, int32                                   |
// | 12     | 4     | stone, int32: the mover's seat + 1         |
struct MoveChessPieceStruct {
    static constexpr size_t kBytes = 16;
    int32_t seat = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t stone = 1;
    bool operator==(const MoveChessPieceStruct&) const = default;
};
void encode(ByteWriter& w, const MoveChessPieceStruct& m);
// Refuses a seat, point or stone out of range; whether the stone matches the
// seat is the referee's judgement, not the codec's.
bool decode(ByteReader& r, MoveChessPieceStruct& m);

// 0x4024 take-back request, 0x4026 draw offer, 0x4028 give up.
// | Offset | Width | Field                              |
// |--------|-------|------------------------------------|
// | 0      | 4     | seat of the player who asks, int32 |
struct RequestPullBack {
    static constexpr size_t kBytes = 4;
    int32_t seat = 0;
    bool operator==(const RequestPullBack&) const = default;
};
void encode(ByteWriter& w, const RequestPullBack& m);
bool decode(ByteReader& r, RequestPullBack& m);

// 0x4025 answer to a take-back, 0x4027 answer to a draw offer. The client's
// own answers fill the seat and the answer and leave the rest zero.
// | Offset | Width | Field                                                 |
// |--------|-------|-------------------------------------------------------|
// | 0      | 4     | seat of the player who answers, int32                 |
// | 4      | 1     | 1 agreed, 0 refused                                   |
// | 5      | 3     | zero                                                  |
// | 8      | 4     | x of the stone taken back                             |
// | 12     | 4     | x of the move that is the last move again, -1 none    |
// | 16     | 4     | y of the stone taken back                             |
// | 20     | 4     | y of the move that is the last move again, -1 none    |
// | 24     | 4     | zero                                                  |
struct RequestPullBackResult {
    static constexpr size_t kBytes = 28;
    int32_t seat = 0;
    uint8_t agreed = 0;
    int32_t x = 0;
    int32_t previousX = 0;
    int32_t y = 0;
    int32_t previousY = 0;
    bool operator==(const RequestPullBackResult&) const = default;
};
void encode(ByteWriter& w, const RequestPullBackResult& m);
// Refuses a bad seat, an answer other than 0 or 1, a taken-back point off the
// board, and a previous move that is neither on the board nor (-1, -1).
bool decode(ByteReader& r, RequestPullBackResult& m);

// 0x4039 game over.
// | Offset | Width | Field                                                    |
// |--------|-------|----------------------------------------------------------|
// | 0      | 8     | points change of seat 0, int64 (positive: won)           |
// | 8      | 8     | points change of seat 1, int64                           |
// | 16     | 20    | x of the five winning stones, 5 x int32                  |
// | 36     | 20    | y of the five winning stones, 5 x int32                  |
// | 56     | 4     | reason, int32: 0 on the board, 1 time ran out, 2 a       |
// |        |       | player gave up, 3 a player left the game                 |
// | 60     | 4     | with reason 0: non-zero for a line of five, 0 a draw     |
struct GameOverStruct {
    static constexpr size_t kBytes = 64;
    enum Reason : int32_t { kOnBoard = 0, kTimeOut = 1, kGaveUp = 2, kLeft = 3 };
    int64_t change[2] = {0, 0};
    int32_t fiveX[5] = {0, 0, 0, 0, 0};
    int32_t fiveY[5] = {0, 0, 0, 0, 0};
    int32_t reason = kOnBoard;
    int32_t five = 0;
    bool hasFive() const { return reason == kOnBoard && five != 0; }
    bool operator==(const GameOverStruct&) const = default;
};
void encode(ByteWriter& w, const GameOverStruct& m);
// Refuses a reason outside 0-3 and, when a five ended the game, a winning
// point off the board (without a five the points are not read).
bool decode(ByteReader& r, GameOverStruct& m);

// 0x4040 quick-chat phrase.
// | Offset | Width | Field                      |
// |--------|-------|----------------------------|
// | 0      | 4     | phrase number 1-7, int32   |
// | 4      | 4     | seat of the sender, int32  |
struct GameChatStruct {
    static constexpr size_t kBytes = 8;
    int32_t phrase = 1;
    int32_t seat = 0;
    bool operator==(const GameChatStruct&) const = default;
};
void encode(ByteWriter& w, const GameChatStruct& m);
bool decode(ByteReader& r, GameChatStruct& m);

// 0x4041 board-skin information.
// | Offset | Width | Field                            |
// |--------|-------|----------------------------------|
// | 0      | 4     | user id, uint32                  |
// | 4      | 4     | seat, int32                      |
// | 8      | 4     | board skin in use, int32 (0-5)   |
// | 12     | 244   | zero                             |
struct PropUseInfo {
    static constexpr size_t kBytes = 256;
    static constexpr int32_t kBoardSkins = 6;
    uint32_t userId = 0;
    int32_t seat = 0;
    int32_t boardSkin = 0;
    bool operator==(const PropUseInfo&) const = default;
};
void encode(ByteWriter& w, const PropUseInfo& m);
bool decode(ByteReader& r, PropUseInfo& m);  // refuses a bad seat or skin

// 0x4050 ready / not ready at a friend table.
// | Offset | Width | Field                         |
// |--------|-------|-------------------------------|
// | 0      | 4     | user id, uint32               |
// | 4      | 4     | zero                          |
// | 8      | 4     | seat, int32                   |
// | 12     | 4     | ready, int32: 1 ready, 0 not  |
// | 16     | 80    | zero                          |
struct PrepareRequest {
    static constexpr size_t kBytes = 96;
    uint32_t userId = 0;
    int32_t seat = 0;
    int32_t ready = 0;
    bool operator==(const PrepareRequest&) const = default;
};
void encode(ByteWriter& w, const PrepareRequest& m);
bool decode(ByteReader& r, PrepareRequest& m);  // refuses a bad seat or ready value

// 0x4051 a player's ready state.
// | Offset | Width | Field                         |
// |--------|-------|-------------------------------|
// | 0      | 4     | user id, uint32               |
// | 4      | 4     | zero                          |
// | 8      | 4     | seat, int32                   |
// | 12     | 1     | ready: 1 ready, 0 not         |
// | 13     | 83    | zero                          |
struct UserPrepare {
    static constexpr size_t kBytes = 96;
    uint32_t userId = 0;
    int32_t seat = 0;
    uint8_t ready = 0;
    bool operator==(const UserPrepare&) const = default;
};
void encode(ByteWriter& w, const UserPrepare& m);
bool decode(ByteReader& r, UserPrepare& m);  // refuses a bad seat or ready value

// 0x4013 table state on return: the station kind says what follows.
// | Offset | Width | Field                                         |
// |--------|-------|-----------------------------------------------|
// | 0      | 8     | zero                                          |
// | 8      | 4     | station kind, int32 (0x4061: a game running)  |
struct GameStation {
    static constexpr size_t kBytes = 12;
    static constexpr int32_t kGameRunning = 0x4061;
    int32_t kind = 0;
    bool operator==(const GameStation&) const = default;
};
void encode(ByteWriter& w, const GameStation& m);
bool decode(ByteReader& r, GameStation& m);

// 0x4013 with station kind 0x4061: the running game.
// | Offset | Width | Field                                                 |
// |--------|-------|-------------------------------------------------------|
// | 0      | 8     | zero                                                  |
// | 8      | 4     | station kind, int32: 0x4061                           |
// | 12     | 4     | zero                                                  |
// | 16     | 900   | the board, int32 [15][15] indexed [x][y] (x * 15 + y) |
// | 916    | 4     | zero                                                  |
// | 920    | 4     | seat to move, int32                                   |
// | 924    | 4     | seconds left for that move, int32                     |
// | 928    | 4     | x of the last move, -1 none                           |
// | 932    | 4     | y of the last move, -1 none                           |
// | 936    | 4     | zero                                                  |
// | 940    | 4     | draw offers the user has left, int32                  |
// | 944    | 4     | take-back requests the user has left, int32           |
struct CallReComeGameInfo {
    static constexpr size_t kBytes = 948;
    std::array<std::array<int32_t, kBoardSize>, kBoardSize> board{};  // [x][y]
    int32_t seatToMove = 0;
    int32_t secondsLeft = 0;
    int32_t lastX = kNoPoint;
    int32_t lastY = kNoPoint;
    int32_t drawsLeft = 0;
    int32_t pullBacksLeft = 0;
    bool operator==(const CallReComeGameInfo&) const = default;
};
void encode(ByteWriter& w, const CallReComeGameInfo& m);
// Refuses another station kind, a cell other than 0-2, a bad seat, and a last
// move that is neither on the board nor (-1, -1).
bool decode(ByteReader& r, CallReComeGameInfo& m);

}  // namespace protocol
