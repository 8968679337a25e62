/*
 * Takes one client through log-in, room entry and pairing, and keeps the user id, seat and desk it
 * is given for the routing of later table messages. The steps share one connection and each read
 * consumes a message, so they have to be called in the order the server answers them.
 */
#include "TablePlayer.h"

namespace server::test {

TablePlayer::TablePlayer(uint16_t p, std::string deviceId, int32_t room)
    : port(p), device(std::move(deviceId)), roomId(room) {
    reconnect();
}

void TablePlayer::reconnect() {
    // The new connection is made before the assignment destroys the old peer, so for a moment both
    // are open.
    peer = std::make_unique<TestPeer>(port);
    auto back = logIn(*peer, device);
    userId = back ? back->userId : 0;
}

bool TablePlayer::enter() {
    if (!send(*peer, protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{roomId, userId}))
        return false;
    return expect<protocol::user_gamesinfo>(*peer, protocol::kCmdRoomEntered).has_value();
}

bool TablePlayer::askPairing() {
    return send(*peer, protocol::kCmdAskPairing, protocol::RoomAndUserRequest{roomId, userId});
}

std::vector<protocol::player_info> playersOf(const std::vector<uint8_t>& payload) {
    std::vector<protocol::player_info> list;
    std::span<const uint8_t> all(payload);
    protocol::decodeList(all.subspan(protocol::kHeadBytes), list);
    return list;
}

bool TablePlayer::readPairing() {
    auto pairing = peer->readPayload(5000ms);
    if (!pairing || commandOf(*pairing) != protocol::kCmdPairDone) return false;
    players = playersOf(*pairing);
    for (const protocol::player_info& p : players)
        if (p.userId == userId) {
            seat = p.seat;
            deskId = p.deskId;
        }
    // The seat starts at -1, so a first pairing without a record for this userId fails here.
    if (players.size() != 2 || seat < 0) return false;
    auto start = peer->readPayload();
    if (!start || commandOf(*start) != protocol::kCmdGameStart) return false;
    auto turn = next<protocol::CallMoveStruct>(protocol::kCmdCallMove);
    return turn && turn->seat == 0;
}

std::optional<std::vector<uint8_t>> TablePlayer::waitFor(uint16_t command,
                                                         std::chrono::milliseconds timeout) {
    auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // One deadline covers the whole wait: with 3000 ms and an unrelated message after 1200 ms,
        // the next read gets at most 1800 ms.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left <= 0ms) return std::nullopt;
        auto payload = peer->readPayload(left);
        if (!payload) return std::nullopt;
        if (commandOf(*payload) == command) return payload;
    }
}

}  // namespace server::test
