#pragma once
// What the login and lobby screens ask of the online session: the requests
// they send, the user data they show, and one listener that hears the
// answers. The screens reach it through lobby::services(); the session's own
// logic installs the implementation that talks to the game server, and tests
// install one that answers as a server would.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"

namespace lobby {

// The answers, named as the hall and login listeners name them. Every
// operation does nothing unless a screen overrides it.
class LobbyListener {
  public:
    virtual ~LobbyListener() = default;
    virtual void onConnectSeverCallBack(bool) {}
    virtual void onHallLoginCallback(bool, const std::string&) {}
    virtual void onHallGetRoomCallback(bool, const std::string&) {}
    virtual void onHallEnterRoomCallback(bool, const std::string&) {}
    virtual void onHallReComeEnterRoomCallback(bool, const std::string&) {}
    virtual void onStoreCallback(bool, const std::string&) {}
    virtual void onHallCallUserReLoginCallback(bool, const std::string&) {}
    virtual void onHallGetGamesInfoCallBack(bool, const std::string&) {}
    virtual void onHallCreateFriendRoomCallBack(bool, const std::string&) {}
    virtual void onHallEnterFriendRoomCallBack(bool, char) {}
    // A join's table is on another server: the session moves there first.
    virtual void onHallFriendRoomMovingCallBack() {}
    virtual void onHallChangeNickNameCallBack(bool, const std::string&) {}
};

class LobbyServices {
  public:
    virtual ~LobbyServices() = default;

    // The one listener that hears every answer; null for none.
    virtual void setListener(LobbyListener* listener) { listener_ = listener; }
    LobbyListener* getListener() const { return listener_; }

    // Session.
    virtual void connect() = 0;  // the answer: onConnectSeverCallBack
    virtual void requestLogin(const std::string& account, const std::string& password,
                              int loginType) = 0;
    virtual void sendProfile(const protocol::ExternalProfile& profile) = 0;
    virtual void userLogout() = 0;
    virtual void requestChangeNickName(const std::string& name) = 0;
    // The configured password of external-account logins.
    virtual std::string accountPassword() const = 0;

    // Hall.
    virtual void requestRoomList() = 0;
    virtual void requestPropPrice() = 0;
    virtual void requestProp() = 0;
    virtual void sendEnterRoom(int32_t roomId) = 0;
    virtual void requestEnterFriendRoom(const std::string& code) = 0;
    virtual void requestCreateFriendRoom() = 0;
    virtual void requestGamesInfo(uint32_t userId) = 0;
    virtual void buyProp(const protocol::BuyRequest& request) = 0;
    virtual void changeCurrency(const protocol::CurrencyChangeRequest& request) = 0;
    // Friend requests to a player met at a table.
    virtual void requestAddFriend(uint32_t userId) = 0;
    virtual void requestDeleteFriend(uint32_t userId) = 0;
    // Friend-system and table hooks the lobby pulls on its way out.
    virtual void leaveFriendSystem() = 0;
    virtual void enterGame() = 0;

    // What the caches hold.
    virtual const protocol::user_back* loginReply() const = 0;
    virtual void setLoginReply(const protocol::user_back& reply) = 0;
    virtual std::vector<protocol::room_info> rooms() const = 0;
    virtual int32_t currentGame() const = 0;
    virtual void setCurrentRoom(int32_t roomId) = 0;
    // False, outputs untouched, when the prop is not held or no table came.
    virtual bool propValues(int32_t propId, int32_t& first, int32_t& second) const = 0;
    // Whether the props table has come at all.
    virtual bool hasPropTable() const = 0;
    // -1 while the price is unknown.
    virtual int32_t storePrice(int32_t propId) const = 0;
    virtual const protocol::user_gamesinfo* gamesInfo(int32_t gameId) const = 0;
    // True once after gold, the second currency or points changed.
    virtual bool takeCurrencyChanged() = 0;
    // Pending friend applications and unread chats, for the friend button's mark.
    virtual bool hasFriendNews() const = 0;

  private:
    LobbyListener* listener_ = nullptr;
};

// The installed services (the real session's when none was installed).
LobbyServices& services();
// Installs services; null puts the real session's back. Not owned.
void installServices(LobbyServices* services);

}  // namespace lobby
