#pragma once
// The game server's front door: what a connection may do before it has
// logged in. The heartbeat 0xC005 is answered with 0xC005 at any time. The
// login request 0xA008 is answered with 0xA005 (login refused) while this
// server keeps no accounts. Any other command before login closes the
// connection: a client that talks table or lobby before logging in is not
// one of ours.
#include "core/Connection.h"

namespace server {

class FrontDoor final : public ConnectionHandler {
  public:
    void onPayload(Connection& c, std::span<const uint8_t> payload) override;
};

}  // namespace server
