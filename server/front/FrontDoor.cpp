#include "front/FrontDoor.h"

#include "core/Log.h"
#include "protocol/Commands.h"
#include "protocol/MessageHead.h"

namespace server {
namespace {

void answer(Connection& c, uint16_t command) {
    const uint8_t head[protocol::kHeadBytes] = {1, 1, static_cast<uint8_t>(command),
                                                static_cast<uint8_t>(command >> 8)};
    c.send(head);
}

}  // namespace

void FrontDoor::onPayload(Connection& c, std::span<const uint8_t> payload) {
    protocol::ByteReader r(payload);
    protocol::message_head head;
    protocol::decode(r, head);  // a payload always holds a head
    if (head.command == protocol::kCmdHeartbeat) {
        answer(c, protocol::kCmdHeartbeat);
        return;
    }
    if (!c.loggedIn() && head.command == protocol::kCmdLogin) {
        answer(c, protocol::kCmdLoginRefused);
        return;
    }
    logLine("game #%llu refused command 0x%04X before login",
            static_cast<unsigned long long>(c.id()), head.command);
    c.close(CloseReason::Refused);
}

}  // namespace server
