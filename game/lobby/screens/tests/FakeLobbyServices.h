/*
 * Stands in for the connection behind the lobby screens and answers from memory. A request method
 * appends a line of text to a shared log and returns at once, and nothing here calls the listener,
 * so a test that wants a reply fetches the listener and delivers it itself. The query methods read
 * optional tables that start out absent, which lets a test tell "not received yet" from "received
 * but empty". The give and add helpers fill those tables and should run before the screen asks.
 */
#pragma once
// Lobby services that answer as the game server would, from data the test
// sets, and record every request the screens send.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lobby/LobbyServices.h"
#include "lobby/PropTable.h"

namespace screentest {

class FakeLobbyServices : public lobby::LobbyServices {
  public:
    std::vector<std::string> sent;  // one line per request, in order
    std::optional<protocol::user_back> user;
    std::vector<protocol::room_info> roomList;
    std::optional<protocol::_user_buy_info_get> props;
    std::optional<protocol::_request_store_price_result> prices;
    std::optional<protocol::user_gamesinfo> records;
    // Keeps the whole request, because the logged line carries only the prop id.
    std::optional<protocol::BuyRequest> lastBuy;
    std::optional<protocol::ExternalProfile> lastProfile;
    bool currencyChanged = false;
    bool friendNews = false;

    // Makes the registered listener reachable from a test, which can then play the server's side
    // of a callback.
    lobby::LobbyListener* listener() const { return getListener(); }

    void connect() override { sent.push_back("connect"); }
    void requestLogin(const std::string& account, const std::string& password, int type) override {
        sent.push_back("login " + std::to_string(type) + " " + account + " " + password);
    }
    void sendProfile(const protocol::ExternalProfile& profile) override {
        lastProfile = profile;
        sent.push_back("profile " + profile.account);
    }
    void userLogout() override { sent.push_back("logout"); }
    void requestChangeNickName(const std::string& name) override {
        sent.push_back("nickname " + name);
    }
    std::string accountPassword() const override { return "sharedpassword1"; }
    void requestRoomList() override { sent.push_back("rooms"); }
    void requestPropPrice() override { sent.push_back("prices"); }
    void requestProp() override { sent.push_back("props"); }
    void sendEnterRoom(int32_t roomId) override {
        sent.push_back("enter " + std::to_string(roomId));
    }
    // An empty code still leaves the trailing space, so the logged line is "friend room " and a
    // test must compare with exactly that.
    void requestEnterFriendRoom(const std::string& code) override {
        sent.push_back("friend room " + code);
    }
    void requestCreateFriendRoom() override { sent.push_back("create friend room"); }
    void requestGamesInfo(uint32_t userId) override {
        sent.push_back("records " + std::to_string(userId));
    }
    void buyProp(const protocol::BuyRequest& request) override {
        lastBuy = request;
        sent.push_back("buy " + std::to_string(request.propId));
    }
    void changeCurrency(const protocol::CurrencyChangeRequest&) override {
        sent.push_back("reward");
    }
    void requestAddFriend(uint32_t id) override {
        sent.push_back("add friend " + std::to_string(id));
    }
    void requestDeleteFriend(uint32_t id) override {
        sent.push_back("delete friend " + std::to_string(id));
    }
    void leaveFriendSystem() override { sent.push_back("leave friends"); }
    void enterGame() override { sent.push_back("enter game"); }
    // Null until a reply has been set. The pointer leads into the optional itself, so a later
    // giveUser or setLoginReply changes what an earlier caller sees through it.
    const protocol::user_back* loginReply() const override { return user ? &*user : nullptr; }
    // Replaces the stored reply without logging anything, since this is local state and not a
    // request.
    void setLoginReply(const protocol::user_back& reply) override { user = reply; }
    std::vector<protocol::room_info> rooms() const override { return roomList; }
    int32_t currentGame() const override { return 3; }
    void setCurrentRoom(int32_t roomId) override {
        sent.push_back("current room " + std::to_string(roomId));
    }
    // Without a table this returns false and leaves both output values untouched.
    bool propValues(int32_t propId, int32_t& first, int32_t& second) const override {
        return props && findPropValues(*props, propId, first, second);
    }
    bool hasPropTable() const override { return props.has_value(); }
    // Answers -1 both when no price table has arrived and when the table does not list the prop.
    int32_t storePrice(int32_t propId) const override {
        if (!prices) return -1;
        for (size_t i = 0; i < protocol::kPropSlots; ++i) {
            // Id 0 marks an empty slot, so asking for prop 0 gives -1 instead of matching the
            // first unused slot.
            if (prices->propIds[i] != 0 && static_cast<int32_t>(prices->propIds[i]) == propId)
                return prices->currentPrices[i];
        }
        return -1;
    }
    // The game id is ignored: the same records answer for whichever game is asked about.
    const protocol::user_gamesinfo* gamesInfo(int32_t) const override {
        return records ? &*records : nullptr;
    }
    // Reading clears the flag, so one change is reported once: the first call gives true, the next
    // false. hasFriendNews below leaves its flag as it is.
    bool takeCurrencyChanged() override { return std::exchange(currencyChanged, false); }
    bool hasFriendNews() const override { return friendNews; }

    // Data as a server hands it out.
    void giveUser(uint32_t id, const std::string& name, int64_t points, int64_t gold) {
        protocol::user_back reply;
        reply.userId = id;
        reply.nickname = name;
        reply.points = points;
        reply.gold = gold;
        reply.sex = 1;
        reply.profilePresent = 1;
        user = reply;
    }
    void addRoom(int32_t id, int32_t type, int32_t people, int32_t minPoints) {
        protocol::room_info room;
        // The same id that currentGame() reports, so the room belongs to the game being played.
        room.gameId = 3;
        room.roomId = id;
        room.roomType = type;
        room.people = people;
        room.minPoints = minPoints;
        roomList.push_back(room);
    }
    // Takes the first slot whose id is 0, creating the table on first use. Once all slots are
    // taken the call changes nothing.
    void giveProp(int32_t propId, int32_t days) {
        if (!props) props.emplace();
        for (size_t i = 0; i < protocol::kPropSlots; ++i) {
            if (props->propIds[i] == 0) {
                props->propIds[i] = static_cast<uint32_t>(propId);
                props->firstValues[i] = 1;
                props->secondValues[i] = days;
                return;
            }
        }
    }
    // Fills slots as giveProp does and does not look for duplicates. After givePrice(7, 100) and
    // givePrice(7, 80), storePrice(7) still finds 100, because the earlier slot matches first.
    void givePrice(int32_t propId, int32_t price) {
        if (!prices) prices.emplace();
        for (size_t i = 0; i < protocol::kPropSlots; ++i) {
            if (prices->propIds[i] == 0) {
                prices->propIds[i] = static_cast<uint32_t>(propId);
                prices->currentPrices[i] = price;
                prices->regularPrices[i] = price;
                return;
            }
        }
    }
};

}  // namespace screentest
