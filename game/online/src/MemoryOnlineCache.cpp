// The caches kept in this library until the lobby's own caches take over.
#include <algorithm>
#include <optional>

#include "online/OnlineCache.h"

namespace {

// Holds the latest value of each kind in memory. An empty optional means that reply has not come
// yet, which the getters report as null or -1.
class MemoryOnlineCache : public OnlineCache {
  public:
    int getCurrentGame() const override { return currentGame_; }
    void setCurrentGame(int gameId) override { currentGame_ = gameId; }
    void setCurrentRoom(int roomId) override { currentRoom_ = roomId; }
    // Looks the room up at each call, so the id may be set before the list arrives; until then the
    // result is null. The pointer leads into rooms_ and does not outlive the next replaceRooms.
    const protocol::room_info* getCurrentRoom() const override {
        for (const auto& r : rooms_)
            if (r.roomId == currentRoom_) return &r;
        return nullptr;
    }

    const protocol::user_back* getUserLogonResult() const override {
        return logon_ ? &*logon_ : nullptr;
    }
    void setUserLogonResult(const protocol::user_back& reply) override { logon_ = reply; }
    void setUserLogonResultEx(const protocol::user_back_ex& reply) override { logonEx_ = reply; }
    void updatGoldAndDiamond(int64_t gold, int64_t second, int64_t points) override {
        // Without a stored login there is no balance to update, so the push is dropped rather than
        // kept for later.
        if (!logon_) return;
        logon_->gold = gold;
        logon_->secondCurrency = second;
        logon_->points = points;
    }
    void addRewardCounter(int32_t amount) override {
        if (logon_) logon_->rewardCounter += amount;
    }
    void changeNickName(const std::string& name) override {
        if (logon_ && !name.empty()) logon_->nickname = name;
    }

    void setUserPropInfo(const protocol::_user_buy_info_get& props) override { props_ = props; }
    const protocol::_user_buy_info_get* getUserPropInfo() const override {
        return props_ ? &*props_ : nullptr;
    }
    void setStorePrice(const protocol::_request_store_price_result& prices) override {
        prices_ = prices;
    }
    int getStorePrice(int propId) const override {
        // An id of 0 is refused up front, as it would otherwise match a slot whose id is 0.
        if (!prices_ || propId == 0) return -1;
        for (size_t i = 0; i < protocol::kPropSlots; ++i)
            if (prices_->propIds[i] == static_cast<uint32_t>(propId))
                return prices_->currentPrices[i];
        return -1;
    }

    void addGamesInfo(const protocol::user_gamesinfo& info) override {
        // Keeps one record per game: a second record for the same gameId replaces the first in
        // place.
        auto it = std::find_if(games_.begin(), games_.end(),
                               [&](const auto& g) { return g.gameId == info.gameId; });
        if (it != games_.end())
            *it = info;
        else
            games_.push_back(info);
    }
    void replaceRooms(const std::vector<protocol::room_info>& rooms) override { rooms_ = rooms; }
    // The first friend room in list order wins if there are several; -1 tells callers there is
    // none.
    int getFriendRoomID() const override {
        for (const auto& r : rooms_)
            if (r.roomType == protocol::room_info::kFriendRoomType) return r.roomId;
        return -1;
    }
    void setFriendRoomInfo(const protocol::_friend_desk_rsp& desk) override { desk_ = desk; }

  private:
    int currentGame_ = -1;
    int currentRoom_ = -1;
    std::optional<protocol::user_back> logon_;
    std::optional<protocol::user_back_ex> logonEx_;
    std::optional<protocol::_user_buy_info_get> props_;
    std::optional<protocol::_request_store_price_result> prices_;
    std::vector<protocol::user_gamesinfo> games_;
    std::vector<protocol::room_info> rooms_;
    std::optional<protocol::_friend_desk_rsp> desk_;
};

}  // namespace

static MemoryOnlineCache& memoryCache() {
    static MemoryOnlineCache cache;
    return cache;
}

OnlineCache& onlineCache() {
    return memoryCache();
}

void resetOnlineCacheForTesting() {
    // Assigns over the same object, so references from onlineCache stay valid, while pointers its
    // getters gave out earlier must not be used any more.
    memoryCache() = MemoryOnlineCache();
}
