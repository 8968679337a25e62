#pragma once
// The game server's front door: heartbeats, logins and log-outs, and the
// one check every other request passes first, that its connection has
// logged in.
//
// The heartbeat 0xC005 is answered with 0xC005 at any time. A guest login
// (0xA008, type 0) opens the account of its (package, device id), made at
// the first login, and is answered 0xA003 then 0xA004; the account's older
// connection, if any, is closed. External-account logins are refused
// (0xA005): the shared account password proves only that the request comes
// from the game, not who sends it. Any other command before login closes
// the connection: a client that talks table or lobby before logging in is
// not one of ours. After login, the hall's requests go to HallService, the
// friend system's to FriendService, and pairing and the table's to the
// Referee. Logins, log-outs and the referee's games change the state the
// friend system shows.
#include <string>

#include "core/Connection.h"
#include "friends/FriendService.h"
#include "front/Sessions.h"
#include "hall/HallService.h"
#include "table/Referee.h"

namespace server {

class Cluster;
class ForbiddenWords;
class StoreThread;
struct Account;

class FrontDoor final : public ConnectionHandler {
  public:
    // `contact`: the customer-service contact the extended login reply gives.
    FrontDoor(asio::io_context& loop, StoreThread& store, const ForbiddenWords& words,
              std::string contact, const TableSettings& tables);
    // The server is stopping: the referee's clocks stop.
    void shutdown() { referee_.shutdown(); }
    // Before the event loop runs: the games the journal kept (a restart).
    void restore(std::vector<Referee::RestoredGame> games, int32_t lastDesk) {
        referee_.restore(std::move(games), lastDesk);
    }

    // The friend tables of this server (the gateway asks which codes it holds).
    const FriendTables& friendTables() { return referee_.friendTables(); }

    // ---- Several servers (FrontDoorCluster.cpp) ----
    // What crosses servers goes through `cluster` from here on.
    void joinCluster(Cluster& cluster);
    // Logged-in players: the load this server registers.
    size_t players() const { return sessions_.size(); }

    void onPayload(Connection& c, std::span<const uint8_t> payload) override;
    void onClosed(Connection& c) override;
    // Past the connection's rate: a request with a refusal of its own gets
    // it (so the game shows "failed" rather than waiting), anything else is
    // dropped. Nothing is served and nothing reaches the store.
    void onRefused(Connection& c, std::span<const uint8_t> payload) override;

  private:
    void login(Connection& c, std::span<const uint8_t> body);
    void accept(Connection& c, const Account& a);
    void logout(Connection& c, Session& s, std::span<const uint8_t> body);
    void userGone(uint32_t userId);

    StoreThread& store_;
    std::string contact_;
    Sessions sessions_;
    HallService hall_;
    FriendService friends_;
    Referee referee_;
    asio::io_context& loop_;
};

}  // namespace server
