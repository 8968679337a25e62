#include "lobby/LobbyServices.h"

#include "engine/MainThread.h"

namespace lobby {

namespace {

// No session: connecting fails on a later frame, as an unreachable server
// does, and nothing is ever sent.
class OfflineServices final : public LobbyServices {
  public:
    void connect() override {
        engine::performFunctionInMainThread([this] {
            if (LobbyListener* listener = getListener()) listener->onConnectSeverCallBack(false);
        });
    }
    void requestLogin(const std::string&, const std::string&, int) override {}
    void sendProfile(const protocol::ExternalProfile&) override {}
    void userLogout() override {}
    void requestChangeNickName(const std::string&) override {}
    std::string accountPassword() const override { return ""; }
    void requestRoomList() override {}
    void requestPropPrice() override {}
    void requestProp() override {}
    void sendEnterRoom(int32_t) override {}
    void requestEnterFriendRoom(const std::string&) override {}
    void requestGamesInfo(uint32_t) override {}
    void buyProp(const protocol::BuyRequest&) override {}
    void changeCurrency(const protocol::CurrencyChangeRequest&) override {}
    void requestAddFriend(uint32_t) override {}
    void requestDeleteFriend(uint32_t) override {}
    void leaveFriendSystem() override {}
    void enterGame() override {}
    const protocol::user_back* loginReply() const override { return nullptr; }
    void setLoginReply(const protocol::user_back&) override {}
    std::vector<protocol::room_info> rooms() const override { return {}; }
    int32_t currentGame() const override { return -1; }
    void setCurrentRoom(int32_t) override {}
    bool propValues(int32_t, int32_t&, int32_t&) const override { return false; }
    bool hasPropTable() const override { return false; }
    int32_t storePrice(int32_t) const override { return -1; }
    const protocol::user_gamesinfo* gamesInfo(int32_t) const override { return nullptr; }
    bool takeCurrencyChanged() override { return false; }
    bool hasFriendNews() const override { return false; }
};

OfflineServices& offline() {
    static OfflineServices instance;
    return instance;
}

LobbyServices* installed = nullptr;

}  // namespace

LobbyServices& services() {
    return installed ? *installed : offline();
}

void installServices(LobbyServices* services) {
    installed = services;
}

}  // namespace lobby
