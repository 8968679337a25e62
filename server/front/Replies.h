#pragma once
// What the game server's handlers share: replies with and without a body,
// and the refusals of a request that is not the client's to make.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "core/Connection.h"
#include "front/Sessions.h"
#include "protocol/Body.h"
#include "protocol/Store.h"
#include "store/Store.h"
#include "store/StoreThread.h"

namespace server {

// The connection's number, for the log.
inline unsigned long long idOf(const Connection& c) {
    return static_cast<unsigned long long>(c.id());
}

// A reply whose body nobody reads (0xA005, 0xB114, 0xC015, 0x5008, ...).
void reply(Connection& c, uint16_t command);

template <class T>
void reply(Connection& c, uint16_t command, const T& body) {
    c.send(protocol::makeMessage(command, body));
}

// The amounts of a 0x4014, 0x5002 or 0x5003 (zero without an account),
// clamped into the int32 the body carries.
protocol::CurrencyUpdate currencyUpdate(uint32_t userId, int32_t gameId,
                                        const std::optional<Account>& a, int32_t kind);

// True when `claimed` is the session's own user id. Otherwise the request
// is refused: logged, and the connection closed.
bool claimsOwnId(Connection& c, const Session& s, uint32_t claimed, uint16_t command);

// A body that is not its command's layout: logged, and the connection closed.
void refuseMalformed(Connection& c, uint16_t command, size_t bytes);

// Decodes `body` as T; refuses the request when it is not one.
template <class T>
bool decodeRequest(Connection& c, uint16_t command, std::span<const uint8_t> body, T& out) {
    if (protocol::decodeBody(body, out)) return true;
    refuseMalformed(c, command, body.size());
    return false;
}

// Runs `work` on the store thread, then `done` on the event loop, but only
// while `c` is open and still logged in as the same user (a reply never
// reaches whoever logs in on the connection after a log-out).
template <typename Result>
void askForSession(StoreThread& store, Sessions& sessions, Connection& c, const Session& s,
                   std::function<Result(Store&)> work,
                   std::function<void(Connection&, Session&, Result&)> done) {
    std::weak_ptr<Connection> peer = c.weak_from_this();
    const uint32_t userId = s.userId;
    store.call<Result>(std::move(work),
                       [&sessions, peer, userId, done = std::move(done)](Result r) {
                           auto c = peer.lock();
                           if (!c || !c->open()) return;
                           Session* now = sessions.find(*c);
                           if (!now || now->userId != userId) return;  // logged out since
                           done(*c, *now, r);
                       });
}

}  // namespace server
