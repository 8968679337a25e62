#pragma once
// The lobby's message handler: sends the lobby's requests (rooms, entering a
// room, friend tables, records, nickname, store) and turns the replies into
// updates of the online caches and calls on two listeners, the login
// listener and the room listener. The login screen, the lobby and the mode
// hub each own one while they are shown; the newest is attached to the
// connection.
//
// Every request that needs the user id sends nothing while there is no
// login reply (and reports not ok where the request has a listener call).
// Replies that arrive while no listener is set only update the caches.
//
// A friend table lives on the game server that made it. A join this object
// sent that is refused with result 3 (the table is on another server) moves
// the session there, once: the room listener hears
// onHallFriendRoomMovingCallBack, the gateway is asked for the table's
// server (0x1012) on a connect thread, the connection moves there, the
// stored login is made again (its reply goes to no login listener) and the
// join is sent again. A second result 3, a failed lookup or move, no server
// for the code, or no login within kMoveLoginSeconds end the join as "no
// such table" (onHallEnterFriendRoomCallBack(false, 2)).
//
// Main thread only.

#include <atomic>
#include <memory>
#include <string>

#include "online/BaseLogic.h"
#include "online/LogicCallbacks.h"
#include "protocol/Session.h"

class HallLogic : public BaseLogic {
  public:
    // The duration a bought board skin is asked for, in days.
    static constexpr int kBoardSkinDays = 3650;
    // How long the login on a friend table's server may take.
    static constexpr float kMoveLoginSeconds = 6.0f;

    // Builds the base and attaches itself to the connection.
    HallLogic();
    ~HallLogic() override;

    void setLoginCallBack(HallLoginCallBack* listener) { login_ = listener; }
    void setGetRoomCallBack(HallGetRoomCallBack* listener) { rooms_ = listener; }
    HallLoginCallBack* getLoginCallBack() const { return login_; }
    HallGetRoomCallBack* getGetRoomCallBack() const { return rooms_; }

    // 0xB101, 0x5010, 0x5005 (game id, user id). With no current game or no
    // login reply: onHallGetRoomCallback(false, "") and nothing is sent.
    bool requestRoomList();
    bool requestPropPrice();
    bool requestProp();
    // 0xB102 (room id, user id).
    bool requestEnterRoom(int roomId);
    // 0xB115 (game id, user id, the friend-table room id). 1 when sent; 0
    // without a login reply or without a friend-table room in the list.
    int requsetCreateFriendRoom();
    // 0xB116 with the code (cut to 15 bytes). 1 when sent; 0 as above, and
    // while an earlier join moves to its table's server.
    int requsetEnterFriendRoom(std::string code);
    // A join moves to its table's server (the lookup, the move, the login).
    bool isMovingForJoin() const { return join_.stage > JoinStage::Sent; }
    // 0xC011 (user id): the user's records, answered by 0xC012.
    bool requestGamesInfo();
    // 0x5004 for one prop at the store's current price, for kBoardSkinDays.
    // While the price of the prop is unknown (no price list, or the prop is
    // not in it) nothing is sent and onStoreCallback(false, "") reports it.
    bool requestBuyProp(int propId);
    // 0xC001: the profile of an external account (see ExternalAccount.h),
    // with the login reply's user id; nothing without a login reply.
    bool sendExternalProfile(protocol::ExternalProfile profile);
    // 0x5001: the reward after a watched video (gold 1, reason 3). The
    // server decides what is credited.
    bool requestVideoReward();

    void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) override;
    // The base behaviour, then onStoreCallback: true for 0x5002, false for
    // 0x5003.
    void buyChangeResult(protocol::message_head* head, const uint8_t* body, int length) override;
    // onHallCallUserReLoginCallback(true, "") on the room listener.
    void callUserReLogin() override;
    // 0x5007: onStoreCallback(true, ""); 0x5008: onStoreCallback(false, "").
    virtual void buyPropResult(protocol::message_head* head, const uint8_t* body, int length);

  private:
    bool sendGameAndUser(unsigned cmd);
    void onLoginAccepted(const uint8_t* body, size_t size);
    void onRoomList(const uint8_t* body, size_t size);
    void onGamesInfo(const uint8_t* body, size_t size);
    void onFriendTable(unsigned cmd, const uint8_t* body, size_t size);
    void onUserState(const uint8_t* body, size_t size);
    void onNicknameChanged(const uint8_t* body, size_t size);

    // The join by code on its way, and its move to another server
    // (HallLogicFriendMove.cpp).
    static constexpr const char* kMoveKey = "online.friendTableMove";
    enum class JoinStage { None, Sent, Looking, LoggingIn };
    struct FriendJoin {
        JoinStage stage = JoinStage::None;
        std::string code;
        bool moved = false;  // the session moved for this join already
        float waited = 0;    // seconds of the login there
        std::shared_ptr<std::atomic<int>> lookup;
    };
    bool sendJoin(const std::string& code);
    void onJoinRefused(uint8_t result);
    void moveForJoin();
    void pollMove(float dt);
    // The login reply while a join moves; false when no move waits for one.
    bool moveLoginAnswered(bool ok);
    void endJoin(bool ok, uint8_t result);

    HallLoginCallBack* login_ = nullptr;
    HallGetRoomCallBack* rooms_ = nullptr;
    FriendJoin join_;
};
