/*
 * Joins the lobby screens to the hall session by being two things at once: the service object the
 * screens call, and the callback object the hall logic answers. The request methods return no
 * result, so a screen learns the outcome from the on... callbacks passed to its listener and then
 * reads the data through the const getters. Both directions depend on the one logic held in
 * logic_, whose life follows setListener.
 */
#pragma once
// The lobby services of the real session: requests go out through one
// HallLogic, made while a screen listens and let go when none does; its
// replies reach the listening screen. What the screens show is read from
// the lobby's caches, which the hall logic fills.
//
// Main thread only.

#include "engine/Ref.h"
#include "lobby/LobbyServices.h"
#include "online/HallLogic.h"

class HallLobbyServices final : public lobby::LobbyServices,
                                public ConnectSeverCallBack,
                                public HallLoginCallBack,
                                public HallGetRoomCallBack {
  public:
    ~HallLobbyServices() override;
    void setListener(lobby::LobbyListener* listener) override;

    void connect() override;
    void requestLogin(const std::string& account, const std::string& password,
                      int loginType) override;
    void sendProfile(const protocol::ExternalProfile& profile) override;
    void userLogout() override;
    void requestChangeNickName(const std::string& name) override;
    std::string accountPassword() const override;
    void requestRoomList() override;
    void requestPropPrice() override;
    void requestProp() override;
    void sendEnterRoom(int32_t roomId) override;
    void requestEnterFriendRoom(const std::string& code) override;
    void requestCreateFriendRoom() override;
    void requestGamesInfo(uint32_t userId) override;
    void buyProp(const protocol::BuyRequest& request) override;
    void changeCurrency(const protocol::CurrencyChangeRequest& request) override;
    void requestAddFriend(uint32_t userId) override;
    void requestDeleteFriend(uint32_t userId) override;
    void leaveFriendSystem() override;
    void enterGame() override;
    const protocol::user_back* loginReply() const override;
    void setLoginReply(const protocol::user_back& reply) override;
    // Returned by value, so a caller's list stays as it was when the cache is filled again; ask
    // anew after a room list answer.
    std::vector<protocol::room_info> rooms() const override;
    int32_t currentGame() const override;
    void setCurrentRoom(int32_t roomId) override;
    // For a board skin the id is 1024 plus its number and second holds the days left: skin 2 is
    // prop 1026, owned when second is 1 or more.
    bool propValues(int32_t propId, int32_t& first, int32_t& second) const override;
    // Tells a prop the user lacks from a table that has not come yet; the store resets an unowned
    // skin only in the first case.
    bool hasPropTable() const override;
    int32_t storePrice(int32_t propId) const override;
    const protocol::user_gamesinfo* gamesInfo(int32_t gameId) const override;
    bool takeCurrencyChanged() override;
    bool hasFriendNews() const override;

    // Answers of the logic, handed on to the listening screen.
    void onConnectSeverCallBack(bool connected) override;
    void onHallLoginCallback(bool ok, const std::string& text) override;
    void onHallGetRoomCallback(bool ok, const std::string& text) override;
    void onHallEnterRoomCallback(bool ok, const std::string& text) override;
    void onHallReComeEnterRoomCallback(bool ok, const std::string& text) override;
    void onStoreCallback(bool ok, const std::string& text) override;
    void onHallCallUserReLoginCallback(bool ok, const std::string& text) override;
    void onHallGetGamesInfoCallBack(bool ok, const std::string& text) override;
    void onHallCreateFriendRoomCallBack(bool ok, const std::string& text) override;
    void onHallEnterFriendRoomCallBack(bool ok, char result) override;
    // Not the join's answer but a step before it: the screen keeps its loading overlay up until
    // that answer comes.
    void onHallFriendRoomMovingCallBack() override;
    void onHallChangeNickNameCallBack(bool ok, const std::string& text) override;

  private:
    // Not const, so the const getters cannot reach the logic through it and have to answer from
    // what is already cached.
    HallLogic& logic();
    void dropLogic();

    // A counted reference: dropping it destroys the logic only if nobody else still holds one.
    engine::RefPtr<HallLogic> logic_;
};
