/*
 * Builds and sends the replies the handlers share, and closes connections whose requests are
 * malformed or name another user.
 */
#include "front/Replies.h"

#include <algorithm>
#include <climits>

#include "core/Log.h"
#include "protocol/Commands.h"

namespace server {

void reply(Connection& c, uint16_t command) {
    c.send(protocol::makePayload(command, {}));
}

namespace {

// Out-of-range amounts stop at the nearest limit: 3000000000 becomes 2147483647, where a bare cast
// would give -1294967296.
int32_t clampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

protocol::CurrencyUpdate currencyUpdate(uint32_t userId, int32_t gameId,
                                        const std::optional<Account>& a, int32_t kind) {
    protocol::CurrencyUpdate u;
    u.userId = userId;
    u.gameId = gameId;
    u.kind = kind;
    if (a) {
        u.gold = clampToInt32(a->gold);
        u.secondCurrency = clampToInt32(a->secondCurrency);
        u.points = clampToInt32(a->points);
    }
    return u;
}

// On false the connection is already closed, so the caller must just return, without replying or
// acting on the request.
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
