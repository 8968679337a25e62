#pragma once
// The gateway: one request per connection, answered, then the connection is
// closed. 0x1010 is answered with the game server's address and port; 0x1012
// (which game server holds a friend table) with the address and port of the
// server that holds the code, or 0 and 0 when none does. Anything else
// (another command, a body that is not exactly its request's 68 or 76 bytes,
// a negative game id, a code that is not text) closes the connection
// without an answer.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Connection.h"

namespace server {

class GatewayService final : public ConnectionHandler {
  public:
    struct ServerAddress {
        std::array<uint8_t, 4> address{};
        uint16_t port = 0;
    };
    // Looks up the server holding a friend table's code and calls `answer`
    // on the event-loop thread, at once or later (a lookup elsewhere must
    // not hold up the loop); none when no live server holds it.
    using TableAnswer = std::function<void(std::optional<ServerAddress>)>;
    using TableServer = std::function<void(const std::string& code, TableAnswer answer)>;

    GatewayService(std::array<uint8_t, 4> address, uint16_t port)
        : address_(address), port_(port) {}
    void setPort(uint16_t port) { port_ = port; }
    // Several servers: 0x1010 hands out the server this names (none: the
    // connection is closed unanswered) rather than this process's own.
    using ServerChoice = std::function<std::optional<ServerAddress>()>;
    void setServerChoice(ServerChoice choice) { choice_ = std::move(choice); }
    // Without one, every code is answered "none".
    void setTableServer(TableServer lookup) { tableServer_ = std::move(lookup); }
    // This process's own game server, as 0x1010 answers it.
    ServerAddress self() const { return {address_, port_}; }

    void onPayload(Connection& c, std::span<const uint8_t> payload) override;

  private:
    void answerTable(Connection& c, std::span<const uint8_t> payload);

    std::array<uint8_t, 4> address_;
    uint16_t port_;
    TableServer tableServer_;
    ServerChoice choice_;
};

}  // namespace server
