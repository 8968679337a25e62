/*
 * Connects a two-seat board game table with its play scene. The send methods check that the needed
 * user, room or seat data is there and pack the request; the handlers decode server messages and
 * tell the listener about those that pass the checks. Player records sit in the shared user info
 * module, which the sit, pair and leave handlers keep in step with the table. A null listener
 * silences the scene calls, but the cached players, the seat and the prop state are still updated.
 */
#include "online/FivaraOnlineLogic.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "MessageBody.h"
#include "engine/UserDefault.h"
#include "lobby/DownPicture.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/GameCreator.h"
#include "online/Outbox.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Hall.h"

namespace FivaraOnline {

namespace {
SaveUserInfoModule* user() {
    return SaveUserInfoModule::getInstance();
}
const protocol::user_back* me() {
    return user()->getUserLogonResult();
}

// What the decoders leave to the table: the checks that need more than one
// field, and times and counts that cannot be negative.
bool plausible(const MoveChessPieceStruct& m) {
    // Seat 0 must play stone 1 and seat 1 stone 2; a move with any other pairing is dropped.
    return m.stone == m.seat + 1;
}
bool plausible(const CallMoveStruct& m) {
    return m.seconds >= 0;
}
bool plausible(const CallReComeGameInfo& m) {
    return m.secondsLeft >= 0 && m.drawsLeft >= 0 && m.pullBacksLeft >= 0;
}
// Accepts types that have no check of their own. The plain overloads win over this template, so a
// new check belongs beside them, above readChecked.
template <class T>
bool plausible(const T&) {
    return true;
}

// Decodes a body the server sent and checks it; false when any value is out
// of range.
template <class T>
bool readChecked(const uint8_t* body, size_t size, T& out) {
    // The order matters: plausible looks at fields that are filled in by a successful decode.
    return decodeMessageBody(body, size, out) && plausible(out);
}
}  // namespace

FivaraOnlineLogic::FivaraOnlineLogic(FivaraOnlinePlaySceneCallBack* listener)
    : listener_(listener) {
    // From construction on, socket messages come to this table; the base destructor gives the
    // place up again.
    attach();
}

FivaraOnlineLogic::~FivaraOnlineLogic() {
    listener_ = nullptr;
}

// Sends the caller's raw bytes behind a prefix of room, desk and user id. Returns false, with
// nothing sent, when there is no logon result or own player record, or when the body arguments do
// not fit together.
bool FivaraOnlineLogic::sendGameDate(unsigned int cmd, const void* body, int len) {
    const protocol::player_info* own = user()->getOneselfInfo();
    // An empty body may come with a null pointer. A negative length has to be refused here,
    // because the casts to size_t below would turn -1 into a huge count.
    if (!me() || !own || len < 0 || (len > 0 && !body)) return false;
    const protocol::RoutingPrefix route{SaveSelectGameModule::getInstance()->getCurrentRoomId(),
                                        own->deskId, me()->userId};
    protocol::ByteWriter w(protocol::kRoutingPrefixBytes + static_cast<size_t>(len));
    encode(w, route);
    w.bytes(std::span(static_cast<const uint8_t*>(body), static_cast<size_t>(len)));
    sendToServer(static_cast<uint16_t>(cmd), w.data());
    return true;
}

int FivaraOnlineLogic::sendAgreeGame() {
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    if (!room || !me()) return 0;
    // A minimum of 0 means no limit at all. With a minimum of 100, a user with 99 points is turned
    // away and one with 100 may ask for a pairing.
    if (room->minPoints != 0 && me()->points < room->minPoints) return 0;
    sendBody(protocol::kCmdAskPairing, protocol::RoomAndUserRequest{room->roomId, me()->userId});
    return 1;
}

bool FivaraOnlineLogic::sendUserUp() {
    if (!me()) return false;
    sendBody(protocol::kCmdLeaveTable,
             protocol::RoomAndUserRequest{SaveSelectGameModule::getInstance()->getCurrentRoomId(),
                                          me()->userId});
    return true;
}

int FivaraOnlineLogic::sendPrepared(bool ready) {
    // User id and seat both come from the cached own record, so without it there is nothing to
    // report and the result is 0.
    const protocol::player_info* own = user()->getOneselfInfo();
    if (!own) return 0;
    // The skin goes out ahead of the ready message. If it cannot be sent, the ready message is
    // still tried.
    if (ready) sendPropUseInfo();
    protocol::PrepareRequest prepare;
    prepare.userId = own->userId;
    prepare.seat = own->seat;
    prepare.ready = ready ? 1 : 0;
    return sendTableBody(protocol::kCmdPrepare, prepare) ? 1 : 0;
}

bool FivaraOnlineLogic::sendReComeGame() {
    if (!me()) return false;
    sendBody(protocol::kCmdReturnToTable,
             protocol::ReturnRequest{me()->userId,
                                     SaveSelectGameModule::getInstance()->getCurrentGame()});
    return true;
}

void FivaraOnlineLogic::sendPropUseInfo() {
    // Without a valid seat the message would not say whose skin it is, so nothing is sent and the
    // caller is not told.
    if (!me() || !protocol::validSeat(getMySeat())) return;
    int skin = engine::UserDefault::getInstance()->getIntegerForKey(kBoardSkinKey, 0);
    // The saved setting can hold any number. Valid skins run from 0 to kBoardSkins - 1, so
    // kBoardSkins itself already falls back to 0.
    if (skin < 0 || skin >= protocol::PropUseInfo::kBoardSkins) skin = 0;
    sendTableBody(protocol::kCmdPropUse, protocol::PropUseInfo{me()->userId, getMySeat(), skin});
}

void FivaraOnlineLogic::fetchAvatar(const protocol::player_info& player) {
    // The user's own picture is not fetched here, nor one without an address.
    if (isMe(player.userId) || player.avatarUrl.empty()) return;
    DownPicture::getInstance()->downLoadAvatar(player.avatarUrl, player.userId);
}

void FivaraOnlineLogic::callUserReLogin() {
    if (listener_) listener_->dealCallUserRelogin();
}

void FivaraOnlineLogic::dealReloginResult(protocol::message_head* head, const uint8_t* body,
                                          int length) {
    // A reply that cannot be read is no login: the screen hears nothing.
    if (head->command != protocol::kCmdLoginAccepted) return;
    if (!storeLoginReply(body, bodySize(length))) return;
    if (listener_) listener_->dealCallUserReloginResult(true);
}

// Called by onPairDone once the player cache is refilled and the own seat is set. It goes seat by
// seat and skips a seat with no cached player.
void FivaraOnlineLogic::dealPairSuccess() {
    if (listener_) listener_->setSeatNo(getMySeat());
    for (int seat = 0; seat <= 1; ++seat) {
        const protocol::player_info* cached = user()->getPlayerInfo(seat);
        if (!cached) continue;
        // The scene gets a pointer to a local copy: what it writes there does not reach the cache,
        // and the pointer is good for the length of the call.
        player_info player = *cached;
        if (listener_) listener_->loadUser(seat, &player);
        fetchAvatar(player);
    }
    sendPropUseInfo();
}

// The friend room's counterpart of dealPairSuccess: it walks the cache by index instead of by
// seat, and reports each player as sitting down instead of as loaded.
void FivaraOnlineLogic::dealPairSuccess_1() {
    if (listener_) listener_->setSeatNo(getMySeat());
    for (int i = 0; i < user()->getPlayerCount(); ++i) {
        player_info player = *user()->getPlayerInfo_1(i);
        if (listener_) listener_->dealUserSit(player.seat, &player);
        fetchAvatar(player);
    }
    sendPropUseInfo();
}

void FivaraOnlineLogic::dealGameStation(const uint8_t* body, int size) {
    // A negative size counts as an empty body; cast directly it would become a huge length.
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
    // The same bytes are decoded twice: first as the station record, to learn its kind, and then
    // as the full game state if a game is running.
    protocol::GameStation station;
    if (!decodeMessageBody(body, bytes, station) ||
        station.kind != protocol::GameStation::kGameRunning)
        return;
    CallReComeGameInfo info;
    if (readChecked(body, bytes, info) && listener_) listener_->dealReComeGetGameInfo(&info);
}

void FivaraOnlineLogic::dealPlayerCut(protocol::player_cut* cut) {
    // The message names a user but no seat, so the seat comes from the cache. A user who is not
    // cached is ignored.
    const protocol::player_info* player = user()->findPlayerInfo(cut->userId);
    if (player && listener_) listener_->dealUserCut(static_cast<int>(cut->userId), player->seat);
}

void FivaraOnlineLogic::dealPlayerRecome(protocol::player_cut* cut) {
    const protocol::player_info* player = user()->findPlayerInfo(cut->userId);
    if (player && listener_) listener_->dealUserReCome(static_cast<int>(cut->userId), player->seat);
}

// Reached when the server says the table was left and when onUserUp sees the user's own id.
// Changing the scene may release this object's owner; the guard in GameLogic::onSocketMessage
// keeps the object alive until the message is done.
void FivaraOnlineLogic::dealPlayerUp() {
    user()->clearPlayer();
    GameCreator::getInstance()->enterLobby();
}

void FivaraOnlineLogic::reComeGame(protocol::message_head*, const uint8_t* body, int length) {
    user_state state;
    if (readChecked(body, bodySize(length), state) && listener_) listener_->dealReComeGame(&state);
}

void FivaraOnlineLogic::dealGameMessage(protocol::message_head* head, const uint8_t* body,
                                        int length) {
    const size_t size = bodySize(length);
    FivaraOnlinePlaySceneCallBack* l = listener_;
    switch (head->command) {
        case protocol::kCmdGameStart:
            if (l) l->dealGameStart();
            break;
        case protocol::kCmdCallMove: {
            CallMoveStruct call;
            if (readChecked(body, size, call) && l) l->dealCallMoveChessPieces(&call);
            break;
        }
        case protocol::kCmdMoveMade: {
            MoveChessPieceStruct move;
            if (readChecked(body, size, move) && l) l->dealPlayerMoveChessPieces(&move);
            break;
        }
        // Pull-back and draw requests share one body layout, so the command alone decides which
        // scene method is called. The answers below work in the same way.
        case protocol::kCmdPullBack:
        case protocol::kCmdDraw: {
            RequestPullBack request;
            if (!readChecked(body, size, request) || !l) break;
            if (head->command == protocol::kCmdPullBack)
                l->dealPlayerRequestPullBack(&request);
            else
                l->dealPlayerRequestDraw(&request);
            break;
        }
        case protocol::kCmdPullBackAnswer:
        case protocol::kCmdDrawAnswer: {
            RequestPullBackResult result;
            if (!readChecked(body, size, result) || !l) break;
            if (head->command == protocol::kCmdPullBackAnswer)
                l->dealPlayerRequestPullBackResult(&result);
            else
                l->dealPlayerRequestDrawResult(&result);
            break;
        }
        case protocol::kCmdGameOver: {
            GameOverStruct over;
            // The check comes before hasFive, so the five's points are looked at or cleared in a
            // record that was read in full.
            if (!readChecked(body, size, over)) break;
            // Without a five the points are not part of the result: whatever
            // they held never reaches the screen.
            if (!over.hasFive()) {
                std::fill(std::begin(over.fiveX), std::end(over.fiveX), 0);
                std::fill(std::begin(over.fiveY), std::end(over.fiveY), 0);
            }
            if (l) l->dealGameOver(&over);
            break;
        }
        case protocol::kCmdChat: {
            GameChatStruct chat;
            if (readChecked(body, size, chat) && l) l->dealGetMsg(&chat);
            break;
        }
        case protocol::kCmdPropUse: {
            protocol::PropUseInfo info;
            if (!readChecked(body, size, info)) break;
            // Stored before the scene is told, because the callback carries no data and the scene
            // has to find the new value already in place. An unreadable message leaves the old
            // value.
            propUse_ = info;
            if (l) l->dealchangePropUseInfo();
            break;
        }
        case protocol::kCmdUserPrepare: {
            UserPrepare prepare;
            if (readChecked(body, size, prepare) && l) l->dealUserPrepare(&prepare);
            break;
        }
        case protocol::kCmdUserSit:
            onUserSit(body, size);
            break;
        case protocol::kCmdOtherPlayers:
            onOtherPlayers(body, size);
            break;
        case protocol::kCmdUserUp:
            onUserUp(body, size);
            break;
        default:
            break;
    }
}

void FivaraOnlineLogic::onUserSit(const uint8_t* body, size_t size) {
    player_info player;
    if (!readChecked(body, size, player)) return;
    if (isMe(player.userId)) {
        // The own seat is set before the sit is reported, so the scene already knows which side is
        // the user's when dealUserSit arrives.
        setMySeat(player.seat);
        if (listener_) listener_->setSeatNo(player.seat);
    }
    // Cached before the scene call, so a lookup made during that call finds the player.
    user()->addPlayerInfo(player);
    if (listener_) listener_->dealUserSit(player.seat, &player);
}

void FivaraOnlineLogic::onOtherPlayers(const uint8_t* body, size_t size) {
    std::vector<player_info> players;
    // A list that fails to decode is dropped whole: no player from it is cached or shown.
    if (!protocol::decodeList(std::span(body, size), players)) return;
    for (player_info& player : players) {
        user()->addPlayerInfo(player);
        if (listener_) listener_->loadUser(player.seat, &player);
        fetchAvatar(player);
    }
}

void FivaraOnlineLogic::onUserUp(const uint8_t* body, size_t size) {
    protocol::UserIdBody gone;
    if (!readChecked(body, size, gone)) return;
    // The server took the user's own seat away: that is leaving the table.
    if (isMe(gone.userId)) {
        dealPlayerUp();
        // The cache is already empty and the lobby requested, so the steps for another player must
        // not follow.
        return;
    }
    // The skin shown was the other player's: it goes with them.
    propUse_ = protocol::PropUseInfo{};
    const protocol::player_info* player = user()->findPlayerInfo(gone.userId);
    // A player who is not cached has no seat to report, but the skin state above has been reset by
    // then all the same.
    if (!player) return;
    // The screen may still look the player up during its call.
    if (listener_) listener_->dealUserUp(static_cast<int>(gone.userId), player->seat);
    // Comes last because player points to the cached record, whose seat is read in the call above.
    user()->clearPlayer(gone.userId);
}

}  // namespace FivaraOnline
