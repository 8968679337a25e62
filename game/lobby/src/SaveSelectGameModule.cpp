/*
 * Remembers the chosen room, the store prices and the friend table. The room is kept as an id and
 * looked up in SaveRoomListModule on each call, so it can become null when the list changes.
 */
#include "lobby/SaveSelectGameModule.h"

#include "BoundedRecords.h"
#include "PropSlots.h"
#include "lobby/SaveRoomListModule.h"

SaveSelectGameModule* SaveSelectGameModule::getInstance() {
    static SaveSelectGameModule instance;
    return &instance;
}

const protocol::room_info* SaveSelectGameModule::getCurrentRoom() const {
    if (currentRoom_ == -1) return nullptr;
    return SaveRoomListModule::getInstance()->findRoom(currentRoom_);
}

void SaveSelectGameModule::setStorePrice(const protocol::_request_store_price_result& prices) {
    prices_ = prices;
}

int SaveSelectGameModule::priceSlot(int32_t propId) const {
    return prices_ ? lobby_detail::propSlot(prices_->propIds, propId) : -1;
}

// The two misses differ: without a price table both values become -1, but a prop missing from the
// table leaves them untouched, so callers should set them first.
void SaveSelectGameModule::getStorePrice(int32_t propId, int32_t& regular, int32_t& current) const {
    if (!prices_) {
        regular = -1;
        current = -1;
        return;
    }
    const int slot = priceSlot(propId);
    if (slot < 0) return;
    regular = prices_->regularPrices[slot];
    current = prices_->currentPrices[slot];
}

int32_t SaveSelectGameModule::getStorePrice(int32_t propId) const {
    const int slot = priceSlot(propId);
    // A slot of 0 or more implies that prices_ is set.
    return slot < 0 ? -1 : prices_->currentPrices[slot];
}

bool SaveSelectGameModule::getStoreDiscount(int32_t propId) const {
    const int slot = priceSlot(propId);
    // Strictly lower counts: 200 against 300 is a discount, equal prices are not.
    return slot >= 0 && prices_->currentPrices[slot] < prices_->regularPrices[slot];
}

void SaveSelectGameModule::setFriendRoomInfo(const protocol::_friend_desk_rsp& room) {
    friendRoom_ = lobby_detail::bounded(room);
}

const protocol::_friend_desk_rsp* SaveSelectGameModule::getFriendRoomInfo() const {
    return friendRoom_ ? &*friendRoom_ : nullptr;
}

void SaveSelectGameModule::clearUserData() {
    currentRoom_ = -1;
    friendRoom_.reset();
}
