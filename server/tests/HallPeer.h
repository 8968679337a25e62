#pragma once
// Test side of logins and hall requests: a guest login over a TestPeer, and
// the next reply read as a given command's body.
#include <optional>
#include <string>

#include "TestPeer.h"
#include "protocol/Body.h"
#include "protocol/Session.h"

namespace server::test {

protocol::LoginRequest guestLogin(const std::string& deviceId,
                                  const std::string& package = "org.fivara.game");

// Sends a guest login and reads 0xA003 and 0xA004; the login reply, or
// nothing when the server answered otherwise.
std::optional<protocol::user_back> logIn(TestPeer& peer, const std::string& deviceId,
                                         const std::string& package = "org.fivara.game");

template <class T>
bool send(TestPeer& peer, uint16_t command, const T& body) {
    return peer.sendPayload(protocol::makeMessage(command, body));
}

// The next reply when it is `command` with a body that decodes as T.
template <class T>
std::optional<T> expect(TestPeer& peer, uint16_t command) {
    auto payload = peer.readPayload();
    if (!payload || commandOf(*payload) != command) return std::nullopt;
    T body;
    std::span<const uint8_t> all(*payload);
    if (!protocol::decodeBody(all.subspan(protocol::kHeadBytes), body)) return std::nullopt;
    return body;
}

// The next reply's command (0 when none came).
uint16_t nextCommand(TestPeer& peer);

}  // namespace server::test
