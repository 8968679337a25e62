#pragma once
// What the game server said about the logged-in user: the login replies, the
// records per game, the players at the current table and the user's props,
// and the friend-action counters of the run. Nothing of it is written to
// disk; every login rebuilds it from the server's replies.
//
// The records are held as decoded by the protocol's bounded decoders (the
// same fields as the wire layout), and their texts are kept bounded to their
// wire fields whatever the caller passes. Getters return null when the
// record is absent, so a request that needs the login reply or the user's own
// table record can ask first. A returned pointer stays valid until that
// record or its list changes.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lobby/FriendActionCounters.h"
#include "lobby/KeyedRecords.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "protocol/Table.h"

class SaveUserInfoModule {
  public:
    // The process-wide instance, made on first use and destroyed at process
    // end (which reports the friend-action counters).
    static SaveUserInfoModule* getInstance();

    // Tests make their own; the game uses getInstance().
    SaveUserInfoModule() = default;
    // Reports the friend-action counters to analytics.
    ~SaveUserInfoModule();
    SaveUserInfoModule(const SaveUserInfoModule&) = delete;
    SaveUserInfoModule& operator=(const SaveUserInfoModule&) = delete;

    // The login reply, overwritten by every later one. A reply for another
    // user than the one held first drops everything of the previous account
    // (clearUserData), so nothing of it shows for the new one.
    void setUserLogonResult(const protocol::user_back& result);
    const protocol::user_back* getUserLogonResult() const;
    void setUserLogonResultEx(const protocol::user_back_ex& result);
    const protocol::user_back_ex* getUserLogonResultEx() const;

    // Writes the three amounts into the login reply, raises the
    // currency-changed flag and, when the user sits at the table, writes them
    // into the user's own player record too. Nothing without a login reply.
    void updatGoldAndDiamond(int32_t gold, int32_t second, int32_t points);
    void setGoldAndDiamondChange(bool changed) { goldChanged_ = changed; }
    bool getGoldAndDiamondChange() const { return goldChanged_; }

    // Records per game, keyed by the game id.
    void addGamesInfo(const protocol::user_gamesinfo& info);
    const protocol::user_gamesinfo* findGamesInfo(int32_t gameId) const;
    int getGamesCount() const { return static_cast<int>(gamesInfo_.size()); }

    // Players of the current table, keyed by user id.
    void addPlayerInfo(const protocol::player_info& player);
    const protocol::player_info* findPlayerInfo(uint32_t userId) const;
    // The first player sitting on that seat.
    const protocol::player_info* getPlayerInfo(int32_t seat) const;
    // By position in the list; null out of it.
    const protocol::player_info* getPlayerInfo_1(int index) const;
    // The user's own record; null without a login reply or when the user is
    // not in the list.
    const protocol::player_info* getOneselfInfo() const;
    int getPlayerCount() const { return static_cast<int>(players_.size()); }
    void clearPlayer();
    void clearPlayer(uint32_t userId);

    // The user's props.
    void setUserPropInfo(const protocol::_user_buy_info_get& props);
    const protocol::_user_buy_info_get* getUserPropInfo() const;
    // The two values of a prop; first and second are left as they are when
    // no table has arrived or the prop is not in it (0, an empty slot, never is).
    void getUserPropInfo(int32_t propId, int32_t& first, int32_t& second) const;

    // A new nickname in the login reply; nothing for an empty name or
    // without a login reply. Kept to the 63 bytes of the field.
    void changeNickName(const std::string& name);
    // A new sex in the login reply (1 male), e.g. from the login service.
    void changeSex(uint8_t sex);

    // Counts one friend action by its key (FriendActionCounters::kKeys);
    // any other key is ignored.
    void setHaoYouStatis(std::string_view key) { friendActions_.count(key); }
    const FriendActionCounters& getHaoYouStatis() const { return friendActions_; }

    // Drops everything about the logged-in account (login replies,
    // currency flag, records, players, props); the run's friend-action
    // counters stay.
    void clearUserData();

  private:
    protocol::player_info* ownRecord();

    std::optional<protocol::user_back> logon_;
    std::optional<protocol::user_back_ex> logonEx_;
    bool goldChanged_ = false;
    KeyedRecords<protocol::user_gamesinfo, &protocol::user_gamesinfo::gameId> gamesInfo_;
    KeyedRecords<protocol::player_info, &protocol::player_info::userId> players_;
    std::optional<protocol::_user_buy_info_get> props_;
    FriendActionCounters friendActions_;
};
