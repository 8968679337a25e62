#pragma once
// The gateway: one 0x1010 request per connection, answered with the game
// server's address and port, then the connection is closed. Anything else
// (another command, a body that is not exactly the request's 68 bytes, a
// negative game id) closes the connection without an answer.
#include <array>
#include <cstdint>

#include "core/Connection.h"

namespace server {

class GatewayService final : public ConnectionHandler {
  public:
    GatewayService(std::array<uint8_t, 4> address, uint16_t port)
        : address_(address), port_(port) {}
    void setPort(uint16_t port) { port_ = port; }

    void onPayload(Connection& c, std::span<const uint8_t> payload) override;

  private:
    std::array<uint8_t, 4> address_;
    uint16_t port_;
};

}  // namespace server
