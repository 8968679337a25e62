#pragma once
// Test side of the table: a logged-in player in a public room that asks for
// a game, reads its pairing, and sends table messages with its own routing
// prefix (or a forged one).
#include <memory>
#include <optional>
#include <string>

#include "HallPeer.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/MessageHead.h"
#include "protocol/Table.h"

namespace server::test {

class TablePlayer {
  public:
    TablePlayer(uint16_t port, std::string deviceId, int32_t roomId = 101);

    bool loggedIn() const { return userId != 0; }
    // 0xB102 answered 0xB104.
    bool enter();
    bool askPairing();
    // 0x4010 (both players, this one among them), 0x4020, 0x4021 for seat 0,
    // in this order; takes the seat and desk from this player's record.
    bool readPairing();
    // A new connection on the same device, logged in again.
    void reconnect();

    protocol::RoutingPrefix route() const { return {roomId, deskId, userId}; }
    template <class T>
    bool sendTable(uint16_t command, const T& body) {
        return sendTableAs(command, route(), body);
    }
    template <class T>
    bool sendTableAs(uint16_t command, const protocol::RoutingPrefix& r, const T& body) {
        return peer->sendPayload(protocol::makeTableMessage(command, r, body));
    }
    bool move(int32_t x, int32_t y) {
        return sendTable(protocol::kCmdMove, protocol::MoveChessPieceStruct{seat, x, y, seat + 1});
    }
    bool ask(uint16_t command) { return sendTable(command, protocol::RequestPullBack{seat}); }
    bool answer(uint16_t command, bool agreed) {
        protocol::RequestPullBackResult r;
        r.seat = seat;
        r.agreed = agreed ? 1 : 0;
        return sendTable(command, r);
    }

    // The next message, which must be `command` with a body of T.
    template <class T>
    std::optional<T> next(uint16_t command) {
        return expect<T>(*peer, command);
    }
    // The first `command` within the time-out, skipping everything else.
    std::optional<std::vector<uint8_t>> waitFor(uint16_t command,
                                                std::chrono::milliseconds timeout = 3000ms);
    template <class T>
    std::optional<T> waitBody(uint16_t command, std::chrono::milliseconds timeout = 3000ms) {
        auto payload = waitFor(command, timeout);
        if (!payload) return std::nullopt;
        T body;
        std::span<const uint8_t> all(*payload);
        if (!protocol::decodeBody(all.subspan(protocol::kHeadBytes), body)) return std::nullopt;
        return body;
    }
    // True when nothing at all arrives within `quiet`.
    bool silentFor(std::chrono::milliseconds quiet) { return !peer->readPayload(quiet); }

    uint16_t port;
    std::string device;
    int32_t roomId;
    std::unique_ptr<TestPeer> peer;
    uint32_t userId = 0;
    int32_t deskId = 0;
    int32_t seat = -1;
    std::vector<protocol::player_info> players;
};

// The 0x4010 list of a payload.
std::vector<protocol::player_info> playersOf(const std::vector<uint8_t>& payload);

}  // namespace server::test
