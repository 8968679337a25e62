#pragma once
// Friend tables: private tables of two seats in the friend-table room,
// found by a six-digit join code. A player creates one (0xB115) and sits
// alone; another joins by the code (0xB116). Seated players say whether
// they are ready (0x4050, relayed to both as 0x4051); when both are, the
// referee plays a game there exactly as at a public table, but without
// points, records or house players, and the table stays for the next game,
// whose colours are the other way round. Leaving between games frees the
// seat (0x4054 to the other); the table closes when nobody is left.
// docs/protocol.md ("Friend tables (server)") describes it all.
// Event-loop thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "front/Sessions.h"
#include "protocol/FriendTable.h"
#include "protocol/Table.h"

namespace server {

class Connection;
class Referee;
class StoreThread;

class FriendTables {
  public:
    FriendTables(Referee& referee, StoreThread& store, Sessions& sessions);

    // 0xB115: 0xB119 and the creator's 0x4052, or 0xB11A.
    void create(Connection& c, Session& s, std::span<const uint8_t> body);
    // 0xB116: 0xB11B, 0x4052 and 0x4053 to the joiner, 0x4052 to the other,
    // then 0x4010 to both; or 0xB11C.
    void join(Connection& c, Session& s, std::span<const uint8_t> body);
    // A table message (with its routing prefix) while no game runs at the
    // user's friend table: 0x4050 ready state, 0x4041 board skin.
    void tableMessage(Connection& c, Session& s, uint16_t command,
                      std::span<const uint8_t> afterHead);

    // Holds a seat at a friend table, with or without a game.
    bool seated(uint32_t userId) const { return deskOf_.count(userId) != 0; }
    // A create or join of this user waits for the store.
    bool asking(uint32_t userId) const { return asking_.count(userId) != 0; }
    // Between games: 0xB103, a dropped connection. The seat is freed.
    void leave(uint32_t userId);
    // Between games, 0xC007: 0xC004 with state 1, and the seat is freed.
    // False when the user holds no friend-table seat.
    bool returned(Connection& c, uint32_t userId);
    // The table as 0xC006 reports it on return.
    std::optional<protocol::_friend_desk_rsp> deskInfo(int32_t deskId) const;
    // The referee's game at `deskId` is over; `gone` left it or stayed away.
    void gameOver(int32_t deskId, const std::vector<uint32_t>& gone);
    void shutdown();
    // A journaled game's table set up again after a restart, both players
    // seated in the game's seats and away; false when the desk or code is
    // taken or a player is seated already.
    bool restore(int32_t deskId, int32_t roomId, const std::string& code, uint32_t ownerId,
                 const std::array<protocol::player_info, 2>& seats, int32_t games);

    size_t tables() const { return tables_.size(); }
    // A table of this server has the join code (the gateway's 0x1012).
    bool holdsCode(const std::string& code) const { return byCode_.count(code) != 0; }

    // What the friend system's invitations (friends/FriendInvitations.cpp)
    // read and hear of the tables.
    // The user's table as 0xB119 names it (the owner of now), or none when
    // the user holds no seat; `full` tells whether both seats are taken.
    std::optional<protocol::_friend_desk_rsp> tableOfUser(uint32_t userId, bool& full) const;
    // After every join by code that got as far as an answer: result 0 when
    // the user sat down at `deskId`, else the 0xB11C result (deskId 0 when
    // no table has that code).
    using JoinHook = std::function<void(uint32_t userId, const std::string& code, int32_t deskId,
                                        uint8_t result)>;
    void setJoinHook(JoinHook hook) { joinHook_ = std::move(hook); }

    // Among several servers (docs/protocol.md, "Several servers"): a new
    // code is claimed for this server (false: another server's table has
    // it, and one is drawn again), let go when its table closes, and a code
    // that is no table here is looked for on the others (true: 0xB11C
    // result 3).
    using CodeCheck = std::function<void(const std::string& code, std::function<void(bool)> done)>;
    void setCodeHooks(CodeCheck claim, std::function<void(const std::string& code)> release,
                      CodeCheck elsewhere) {
        claim_ = std::move(claim);
        release_ = std::move(release);
        elsewhere_ = std::move(elsewhere);
    }
    std::vector<std::string> codes() const;

  private:
    struct Place {
        bool taken = false;
        bool ready = false;
        protocol::player_info info;
    };
    struct Table {
        int32_t deskId = 0;
        int32_t roomId = 0;
        uint32_t ownerId = 0;
        std::string code;
        std::array<Place, 2> places;
        bool playing = false;
        uint32_t lastBlack = 0;  // who played Black in the table's last game
        int32_t games = 0;       // games started here, the running one included
    };

    bool mayTakeSeat(uint32_t userId) const;
    std::string newCode();
    Table* tableOf(uint32_t userId);
    int32_t placeOf(const Table& t, uint32_t userId) const;
    void seatJoiner(Table& t, Connection& c, protocol::player_info info);
    void prepare(Table& t, int32_t place, std::span<const uint8_t> body);
    void boardSkin(Table& t, int32_t place, std::span<const uint8_t> body);
    void start(Table& t);
    // Empties the user's place; 0x4054 to the other; closes an empty table.
    void vacate(Table& t, uint32_t userId);
    void toPlace(const Table& t, int32_t place, std::span<const uint8_t> payload);
    template <class T>
    void toBoth(const Table& t, uint16_t command, const T& body);
    void sendPlayers(const Table& t);
    void refuse(Connection& c, uint32_t userId, const std::string& code, int32_t deskId,
                uint8_t result);

    Referee& referee_;
    StoreThread& store_;
    Sessions& sessions_;
    std::unordered_map<int32_t, std::unique_ptr<Table>> tables_;  // by desk
    std::unordered_map<std::string, int32_t> byCode_;
    std::unordered_map<uint32_t, int32_t> deskOf_;
    std::unordered_set<uint32_t> asking_;
    std::mt19937 rng_;
    JoinHook joinHook_;
    // Several servers (FriendTablesCodes.cpp).
    void drawCode(int tries, std::function<void(std::optional<std::string>)> done);
    void joinElsewhere(Connection& c, uint32_t userId, const std::string& code);
    CodeCheck claim_;
    std::function<void(const std::string&)> release_;
    CodeCheck elsewhere_;
};

}  // namespace server
