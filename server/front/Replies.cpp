#include "front/Replies.h"

#include "core/Log.h"
#include "protocol/Commands.h"

namespace server {

void reply(Connection& c, uint16_t command) {
    c.send(protocol::makePayload(command, {}));
}

bool claimsOwnId(Connection& c, const Session& s, uint32_t claimed, uint16_t command) {
    if (claimed == s.userId) return true;
    logLine("game #%llu refused %s: user id %u on the session of user %u", idOf(c),
            protocol::commandName(command), claimed, s.userId);
    c.close(CloseReason::Refused);
    return false;
}

void refuseMalformed(Connection& c, uint16_t command, size_t bytes) {
    logLine("game #%llu refused a malformed %s (%zu bytes)", idOf(c),
            protocol::commandName(command), bytes);
    c.close(CloseReason::Refused);
}

}  // namespace server
