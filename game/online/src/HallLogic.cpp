/*
 * Sends the hall's requests to the server and turns the replies into cached state and listener
 * calls. The requests take the game and user ids from the lobby caches, so they need a stored
 * login reply, and they return before the outcome is known. Replies arrive in onSocketMessage,
 * where received state is stored before login_ or rooms_ is told, so that a listener can read it
 * in its callback. A friend table join also keeps its progress in join_, which decides whether a
 * refusal or a login reply belongs to a join on its way to another server.
 */
#include "online/HallLogic.h"

#include <span>
#include <vector>

#include "MessageBody.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FieldText.h"
#include "online/Outbox.h"
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/FriendTable.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "text/GameText.h"

namespace {
SaveUserInfoModule* user() {
    return SaveUserInfoModule::getInstance();
}
SaveSelectGameModule* session() {
    return SaveSelectGameModule::getInstance();
}
// Null until a login reply is stored, so callers test it before reading userId. It is fetched anew
// at each use because a later login can replace the reply.
const protocol::user_back* me() {
    return user()->getUserLogonResult();
}
int currentGame() {
    return session()->getCurrentGame();
}
}  // namespace

HallLogic::HallLogic() {
    attach();
}

HallLogic::~HallLogic() {
    // The move's poll callback captures this object as a plain pointer, so it must be gone from
    // the scheduler before the object is.
    engine::Director::getInstance()->getScheduler()->unschedule(kMoveKey, this);
    login_ = nullptr;
    rooms_ = nullptr;
}

// Shared by the requests whose body is just game and user. True says only that the request was
// handed to sendBody; the answer comes later as a message of its own.
bool HallLogic::sendGameAndUser(unsigned cmd) {
    const int game = currentGame();
    // A game id of -1 means no game is selected. Testing me() here is also what makes the
    // dereference below valid.
    if (game == -1 || !me()) {
        if (rooms_) rooms_->onHallGetRoomCallback(false, "");
        return false;
    }
    sendBody(static_cast<uint16_t>(cmd), protocol::GameAndUserRequest{game, me()->userId});
    return true;
}

bool HallLogic::requestRoomList() {
    return sendGameAndUser(protocol::kCmdRoomList);
}

bool HallLogic::requestPropPrice() {
    return sendGameAndUser(protocol::kCmdGetStorePrices);
}

bool HallLogic::requestProp() {
    return sendGameAndUser(protocol::kCmdGetProps);
}

bool HallLogic::requestEnterRoom(int roomId) {
    if (!me()) return false;
    sendBody(protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{roomId, me()->userId});
    return true;
}

// Needs a room list that holds a friend room: without one getFriendRoomID gives -1 and nothing is
// sent. Returns 1 when the request went to sendBody and 0 otherwise.
int HallLogic::requsetCreateFriendRoom() {
    const int room = SaveRoomListModule::getInstance()->getFriendRoomID();
    if (!me() || room == -1) return 0;
    protocol::FriendTableCreate create;
    create.gameId = currentGame();
    create.userId = me()->userId;
    create.roomId = room;
    sendBody(protocol::kCmdCreateFriendTable, create);
    return 1;
}

int HallLogic::requsetEnterFriendRoom(std::string code) {
    // A join on its way to another server keeps its code and lookup in join_, so a second join is
    // turned down until that one has ended.
    if (isMovingForJoin()) return 0;
    // The code is fitted to its field before it is stored, so a join repeated after a move sends
    // the same text as the first.
    code = fieldText(code, protocol::kJoinCodeField);
    if (!sendJoin(code)) return 0;
    // Reset only after sendJoin succeeded, so a request that could not be sent leaves the earlier
    // join state alone. The reset also clears moved, which gives each new join its own single
    // move.
    join_ = FriendJoin{};
    join_.stage = JoinStage::Sent;
    join_.code = code;
    return 1;
}

// Used for the first join and again by moveLoginAnswered after the move. The user id is read at
// each call, so the repeat carries the one from the new server's login reply. It leaves join_ to
// its callers.
bool HallLogic::sendJoin(const std::string& code) {
    const int room = SaveRoomListModule::getInstance()->getFriendRoomID();
    if (!me() || room == -1) return false;
    protocol::FriendTableJoin join;
    join.gameId = currentGame();
    join.userId = me()->userId;
    join.roomId = room;
    join.code = code;
    sendBody(protocol::kCmdJoinFriendTable, join);
    return true;
}

bool HallLogic::requestGamesInfo() {
    if (!me()) return false;
    sendBody(protocol::kCmdGetRecords, protocol::UserIdBody{me()->userId});
    return true;
}

bool HallLogic::requestBuyProp(int propId) {
    const int price = session()->getStorePrice(propId);
    // A negative price means the prices have not arrived or do not list this prop; a price of 0
    // can still be bought. The store listener hears the failure here because no reply will follow.
    if (!me() || price < 0) {
        if (rooms_) rooms_->onStoreCallback(false, "");
        return false;
    }
    protocol::BuyRequest buy;
    buy.gameId = currentGame();
    buy.userId = me()->userId;
    // The change is signed from the player's side: a price of 300 is sent as -300.
    buy.goldChange = -price;
    buy.propId = propId;
    buy.count = 1;
    buy.days = kBoardSkinDays;
    sendBody(protocol::kCmdBuyProp, buy);
    return true;
}

// The profile is taken by value, and whatever userId the caller put in it is replaced by that of
// the logged-in user.
bool HallLogic::sendExternalProfile(protocol::ExternalProfile profile) {
    if (!me()) return false;
    profile.userId = me()->userId;
    sendBody(protocol::kCmdProfile, profile);
    return true;
}

bool HallLogic::requestVideoReward() {
    if (!me()) return false;
    protocol::CurrencyChangeRequest reward;
    reward.gameId = currentGame();
    reward.userId = me()->userId;
    reward.goldChange = 1;
    reward.reason = protocol::CurrencyChangeRequest::kVideoReward;
    sendBody(protocol::kCmdCurrencyChange, reward);
    return true;
}

void HallLogic::onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) {
    // A listener may close its screen, and with it this object, in its call.
    engine::RefGuard keep(this);
    // The length counts the message head too. A length no greater than the head gives a body size
    // of 0.
    const size_t size = bodySize(length);
    switch (head->command) {
        case protocol::kCmdCurrencyPush: {
            protocol::CurrencyUpdate update;
            if (decodeMessageBody(body, size, update))
                user()->updatGoldAndDiamond(update.gold, update.secondCurrency, update.points);
            break;
        }
        case protocol::kCmdProps: {
            protocol::_user_buy_info_get props;
            if (decodeMessageBody(body, size, props)) user()->setUserPropInfo(props);
            break;
        }
        case protocol::kCmdPropBought:
        case protocol::kCmdPropRefused:
            buyPropResult(head, body, length);
            break;
        case protocol::kCmdStorePrices: {
            protocol::_request_store_price_result prices;
            if (decodeMessageBody(body, size, prices)) session()->setStorePrice(prices);
            break;
        }
        case protocol::kCmdLoginAccepted:
            onLoginAccepted(body, size);
            break;
        case protocol::kCmdLoginRefused:
        case protocol::kCmdLoginRefused2:
            // During a move this refusal answers the move's own login. moveLoginAnswered then ends
            // the join, and the login listener hears nothing.
            if (moveLoginAnswered(false)) break;
            if (login_) login_->onHallLoginCallback(false, "");
            break;
        case protocol::kCmdLoginExtra: {
            protocol::user_back_ex extra;
            if (decodeMessageBody(body, size, extra)) user()->setUserLogonResultEx(extra);
            break;
        }
        case protocol::kCmdRoomList:
            onRoomList(body, size);
            break;
        case protocol::kCmdRoomEntered: {
            protocol::user_gamesinfo info;
            const bool ok = decodeMessageBody(body, size, info);
            if (ok) user()->addGamesInfo(info);
            // An unreadable answer is a failure without a reason to show.
            if (rooms_) rooms_->onHallEnterRoomCallback(ok, "");
            break;
        }
        case protocol::kCmdRoomRefused:
            if (rooms_)
                rooms_->onHallEnterRoomCallback(false,
                                                getStrByLanguage(IDX_LN_Insufficient_Privilege, 0));
            break;
        case protocol::kCmdFriendTableCreated:
        case protocol::kCmdFriendTableNotCreated:
        case protocol::kCmdFriendTableJoined:
        case protocol::kCmdFriendTableNotJoined:
        case protocol::kCmdFriendTableInfo:
            onFriendTable(head->command, body, size);
            break;
        case protocol::kCmdUserState:
            onUserState(body, size);
            break;
        case protocol::kCmdRecords:
            onGamesInfo(body, size);
            break;
        case protocol::kCmdNicknameChanged:
            onNicknameChanged(body, size);
            break;
        case protocol::kCmdNicknameRefused:
            if (rooms_) rooms_->onHallChangeNickNameCallBack(false, "");
            break;
        default:
            // Commands not handled here go to the base class with the original length, head still
            // included.
            BaseLogic::onSocketMessage(head, body, length);
            break;
    }
}

// The reply is stored before moveLoginAnswered runs, because that may send the join again at once
// and sendJoin reads the user id from the stored reply. When the login belonged to a move, the
// login listener is not called.
void HallLogic::onLoginAccepted(const uint8_t* body, size_t size) {
    // A reply that cannot be read is no login: the caller hears a failure.
    const bool ok = storeLoginReply(body, size);
    if (moveLoginAnswered(ok)) return;
    if (login_) login_->onHallLoginCallback(ok, "");
}

void HallLogic::onRoomList(const uint8_t* body, size_t size) {
    std::vector<protocol::room_info> rooms;
    // An empty list counts as a failure, like an unreadable one, and the stored room list stays as
    // it was.
    if (!protocol::decodeList(std::span(body, size), rooms) || rooms.empty()) {
        if (rooms_) rooms_->onHallGetRoomCallback(false, "");
        return;
    }
    SaveRoomListModule::getInstance()->setRoomList(rooms);
    if (rooms_) rooms_->onHallGetRoomCallback(true, "");
}

void HallLogic::onGamesInfo(const uint8_t* body, size_t size) {
    std::vector<protocol::user_gamesinfo> games;
    // With nothing to add, the reply is dropped and the listener gets no call, not even a failure.
    if (!protocol::decodeList(std::span(body, size), games) || games.empty()) return;
    for (const auto& g : games) user()->addGamesInfo(g);
    if (rooms_) rooms_->onHallGetGamesInfoCallBack(true, "");
}

void HallLogic::onFriendTable(unsigned cmd, const uint8_t* body, size_t size) {
    switch (cmd) {
        case protocol::kCmdFriendTableCreated:
        case protocol::kCmdFriendTableInfo: {
            protocol::_friend_desk_rsp desk;
            const bool ok = decodeMessageBody(body, size, desk);
            if (ok) {
                session()->setFriendRoomInfo(desk);
                session()->setCurrentRoom(desk.roomId);
            }
            // A created table and a table info message store the same data, but only the first
            // answers a request of this listener. An unreadable info message therefore passes
            // without a call.
            if (cmd == protocol::kCmdFriendTableCreated && rooms_)
                rooms_->onHallCreateFriendRoomCallBack(ok, "");
            break;
        }
        case protocol::kCmdFriendTableNotCreated:
            if (rooms_) rooms_->onHallCreateFriendRoomCallBack(false, "");
            break;
        case protocol::kCmdFriendTableJoined: {
            protocol::FriendDeskJoined joined;
            const bool ok = decodeMessageBody(body, size, joined);
            if (ok) {
                session()->setFriendRoomInfo(joined.desk);
                session()->setCurrentRoom(joined.desk.roomId);
            }
            // For an unreadable reply, joined.result still has its initial value, since a failed
            // decode leaves the body untouched.
            endJoin(ok, joined.result);
            break;
        }
        case protocol::kCmdFriendTableNotJoined: {
            protocol::FriendDeskRefused refused;
            // The decode result is not needed: an unreadable refusal is still a refusal and goes
            // on with the initial result value.
            decodeMessageBody(body, size, refused);
            onJoinRefused(refused.result);
            break;
        }
    }
}

void HallLogic::onUserState(const uint8_t* body, size_t size) {
    protocol::user_state state;
    if (!decodeMessageBody(body, size, state)) return;
    // Only a user who is seated or playing has a room to come back to; other states change nothing
    // and are not reported.
    if (state.state != protocol::user_state::kSeated &&
        state.state != protocol::user_state::kPlaying)
        return;
    session()->setCurrentRoom(state.roomId);
    if (rooms_) rooms_->onHallReComeEnterRoomCallback(true, "");
}

void HallLogic::onNicknameChanged(const uint8_t* body, size_t size) {
    protocol::NicknameChanged changed;
    // A reply with an empty name is reported as a failure, and the cached name is kept.
    const bool ok = decodeMessageBody(body, size, changed) && !changed.nickname.empty();
    if (ok) user()->changeNickName(changed.nickname);
    if (rooms_) rooms_->onHallChangeNickNameCallBack(ok, "");
}

void HallLogic::buyChangeResult(protocol::message_head* head, const uint8_t* body, int length) {
    // The command is tested first, so applyCurrencyChange runs only for a completed change. The
    // listener hears success only if the body could be applied as well.
    const bool done = head->command == protocol::kCmdCurrencyChangeDone &&
                      applyCurrencyChange(body, bodySize(length));
    if (rooms_) rooms_->onStoreCallback(done, "");
}

// Called by OnlineSession when heartbeat answers have stayed away too long; the hall only passes
// it on to the room listener.
void HallLogic::callUserReLogin() {
    if (rooms_) rooms_->onHallCallUserReLoginCallback(true, "");
}

// The command alone tells success from refusal, so the body is not read.
void HallLogic::buyPropResult(protocol::message_head* head, const uint8_t* body, int length) {
    (void)body;
    (void)length;
    if (rooms_) rooms_->onStoreCallback(head->command == protocol::kCmdPropBought, "");
}
