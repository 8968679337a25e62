#pragma once
// The choices of the online session: the game chosen in the mode hub, the
// room being entered or played in, the store's price list and the friend
// table created or joined. Nothing of it is written to disk.
//
// Main thread only.

#include <cstdint>
#include <optional>

#include "protocol/FriendTable.h"
#include "protocol/Hall.h"
#include "protocol/Store.h"

class SaveSelectGameModule {
  public:
    static SaveSelectGameModule* getInstance();
    SaveSelectGameModule() = default;
    SaveSelectGameModule(const SaveSelectGameModule&) = delete;
    SaveSelectGameModule& operator=(const SaveSelectGameModule&) = delete;

    // -1 until chosen.
    void setCurrentGame(int32_t gameId) { currentGame_ = gameId; }
    int32_t getCurrentGame() const { return currentGame_; }

    // -1 until a room is entered.
    void setCurrentRoom(int32_t roomId) { currentRoom_ = roomId; }
    int32_t getCurrentRoomId() const { return currentRoom_; }
    // The room list's record of the current room; null when the list has
    // none (or no room was entered).
    const protocol::room_info* getCurrentRoom() const;

    void setStorePrice(const protocol::_request_store_price_result& prices);
    bool hasStorePrice() const { return prices_.has_value(); }
    // Both -1 without a price list; left as they are when the prop is not
    // in it.
    void getStorePrice(int32_t propId, int32_t& regular, int32_t& current) const;
    // The current price; -1 without a price list or when the prop is not in it.
    int32_t getStorePrice(int32_t propId) const;
    // True when the prop is listed below its regular price.
    bool getStoreDiscount(int32_t propId) const;

    // The friend table created or joined; null until then. Its text is kept
    // to the 143 bytes of the field.
    void setFriendRoomInfo(const protocol::_friend_desk_rsp& room);
    const protocol::_friend_desk_rsp* getFriendRoomInfo() const;

    // Drops what belongs to the logged-in account (the current room and the
    // friend table); the chosen game and the store's prices stay.
    void clearUserData();

  private:
    int priceSlot(int32_t propId) const;  // -1 without a list or when not listed

    int32_t currentGame_ = -1;
    int32_t currentRoom_ = -1;
    std::optional<protocol::_request_store_price_result> prices_;
    std::optional<protocol::_friend_desk_rsp> friendRoom_;
};
