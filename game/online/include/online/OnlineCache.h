#pragma once
// What the online logic writes into and reads from the process-wide online
// caches (the login reply, the rooms, the store, the records, the chosen
// game and room). The logic goes through this seam so that it does not
// depend on how the caches are kept.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/FriendTable.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"

class OnlineCache {
  public:
    virtual ~OnlineCache() = default;

    // -1: no game chosen.
    virtual int getCurrentGame() const = 0;
    virtual void setCurrentGame(int gameId) = 0;
    virtual void setCurrentRoom(int roomId) = 0;
    // The room list's record of the current room; null when none.
    virtual const protocol::room_info* getCurrentRoom() const = 0;

    // Null until the first login reply.
    virtual const protocol::user_back* getUserLogonResult() const = 0;
    virtual void setUserLogonResult(const protocol::user_back& reply) = 0;
    virtual void setUserLogonResultEx(const protocol::user_back_ex& reply) = 0;
    // Nothing without a login reply.
    virtual void updatGoldAndDiamond(int64_t gold, int64_t second, int64_t points) = 0;
    virtual void addRewardCounter(int32_t amount) = 0;
    // An empty name changes nothing.
    virtual void changeNickName(const std::string& name) = 0;

    virtual void setUserPropInfo(const protocol::_user_buy_info_get& props) = 0;
    // Null until the props arrive.
    virtual const protocol::_user_buy_info_get* getUserPropInfo() const = 0;
    virtual void setStorePrice(const protocol::_request_store_price_result& prices) = 0;
    // The current price; -1 when there is no price list or the prop is not in it.
    virtual int getStorePrice(int propId) const = 0;

    virtual void addGamesInfo(const protocol::user_gamesinfo& info) = 0;
    // The new list takes the place of the old one.
    virtual void replaceRooms(const std::vector<protocol::room_info>& rooms) = 0;
    // The id of the first room of type 4; -1 when the list has none.
    virtual int getFriendRoomID() const = 0;
    virtual void setFriendRoomInfo(const protocol::_friend_desk_rsp& desk) = 0;
};

// The caches the logic uses.
OnlineCache& onlineCache();
// Tests: everything the caches hold goes.
void resetOnlineCacheForTesting();
