/*
 * Logs a test client in as a guest and reads the server's replies in the order they arrive.
 */
#include "HallPeer.h"

#include "protocol/Commands.h"
#include "protocol/Defaults.h"

namespace server::test {

protocol::LoginRequest guestLogin(const std::string& deviceId, const std::string& package) {
    protocol::LoginRequest r;
    r.gameId = protocol::kDefaultGameId;
    r.deviceId = deviceId;
    r.appVersion = "1.0";
    r.packageName = package;
    return r;
}

std::optional<protocol::user_back> logIn(TestPeer& peer, const std::string& deviceId,
                                         const std::string& package) {
    if (!send(peer, protocol::kCmdLogin, guestLogin(deviceId, package))) return std::nullopt;
    auto back = expect<protocol::user_back>(peer, protocol::kCmdLoginAccepted);
    if (!back) return std::nullopt;
    // Both replies must be taken off the stream, or the caller's next read would get this one.
    auto extra = expect<protocol::user_back_ex>(peer, protocol::kCmdLoginExtra);
    if (!extra || extra->userId != back->userId) return std::nullopt;
    return back;
}

uint16_t nextCommand(TestPeer& peer) {
    auto payload = peer.readPayload();
    // A close or a time-out reads as 0, so comparing with a real command fails.
    return payload ? commandOf(*payload) : 0;
}

}  // namespace server::test
