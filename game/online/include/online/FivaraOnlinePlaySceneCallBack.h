#pragma once
// What the table logic reports to the match screen. Every operation has an
// empty default, so a screen overrides only what it shows. The structure
// arguments point to copies that live only during the call; every value in
// them has been checked (seats 0 or 1, points on the board, stones 1 or 2).
//
// Every call comes on the main thread.

#include <cstdint>

#include "protocol/Session.h"
#include "protocol/Table.h"

namespace FivaraOnline {

using protocol::CallMoveStruct;
using protocol::CallReComeGameInfo;
using protocol::GameChatStruct;
using protocol::GameOverStruct;
using protocol::MoveChessPieceStruct;
using protocol::player_info;
using protocol::RequestPullBack;
using protocol::RequestPullBackResult;
using protocol::user_state;
using protocol::UserPrepare;

class FivaraOnlinePlaySceneCallBack {
  public:
    virtual ~FivaraOnlinePlaySceneCallBack() = default;

    // The user's seat is known.
    virtual void setSeatNo(int seat) { (void)seat; }
    // Show a player at a seat.
    virtual void loadUser(int seat, player_info* player) { ignore(seat, player); }
    // 0x4020.
    virtual void dealGameStart() {}
    // 0x4021: whose turn, and its time.
    virtual void dealCallMoveChessPieces(CallMoveStruct* call) { (void)call; }
    // 0x4023: a move was made.
    virtual void dealPlayerMoveChessPieces(MoveChessPieceStruct* move) { (void)move; }
    // 0x4024 / 0x4025: a take-back asked for, and its answer.
    virtual void dealPlayerRequestPullBack(RequestPullBack* request) { (void)request; }
    virtual void dealPlayerRequestPullBackResult(RequestPullBackResult* result) { (void)result; }
    // 0x4026 / 0x4027: a draw offered, and its answer.
    virtual void dealPlayerRequestDraw(RequestPullBack* request) { (void)request; }
    virtual void dealPlayerRequestDrawResult(RequestPullBackResult* result) { (void)result; }
    // 0x4039.
    virtual void dealGameOver(GameOverStruct* over) { (void)over; }
    // 0x4040: a quick-chat phrase.
    virtual void dealGetMsg(GameChatStruct* chat) { (void)chat; }
    // The heartbeat was lost: the screen should log in again.
    virtual void dealCallUserRelogin() {}
    // A re-login was accepted.
    virtual void dealCallUserReloginResult(bool ok) { (void)ok; }
    // 0xC004 at the table: where the server says the user is.
    virtual void dealReComeGame(user_state* state) { (void)state; }
    // 0x4013 with a game in progress.
    virtual void dealReComeGetGameInfo(CallReComeGameInfo* info) { (void)info; }
    // 0x4041 stored: the other player's board skin (getPropUserInfo).
    virtual void dealchangePropUseInfo() {}
    // 0x4011 / 0x4012: a player's connection dropped / came back.
    virtual void dealUserCut(int userId, int seat) { ignore(userId, seat); }
    virtual void dealUserReCome(int userId, int seat) { ignore(userId, seat); }
    // 0x4051: a player's ready state.
    virtual void dealUserPrepare(UserPrepare* prepare) { (void)prepare; }
    // 0x4052, and each player of a friend-table pairing.
    virtual void dealUserSit(int seat, player_info* player) { ignore(seat, player); }
    // 0x4054: another player left the table.
    virtual void dealUserUp(int userId, int seat) { ignore(userId, seat); }

  private:
    template <class A, class B>
    static void ignore(const A&, const B&) {}
};

}  // namespace FivaraOnline
