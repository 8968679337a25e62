/*
 * Keeps two maps in step, connection id to session and user id to connection id, plus a count of
 * people per room. bind() and unbind() change the maps, and room changes go through enter() so
 * that the counts stay right.
 */
#include "front/Sessions.h"

#include "core/Connection.h"

namespace server {

Session* Sessions::find(const Connection& c) {
    auto it = byConnection_.find(c.id());
    return it == byConnection_.end() ? nullptr : &it->second.session;
}

std::shared_ptr<Connection> Sessions::connectionOf(uint32_t userId) const {
    auto user = byUser_.find(userId);
    if (user == byUser_.end()) return nullptr;
    auto entry = byConnection_.find(user->second);
    if (entry == byConnection_.end()) return nullptr;
    auto c = entry->second.connection.lock();
    // A connection that has closed but is not yet unbound counts as absent.
    return c && c->open() ? c : nullptr;
}

std::vector<uint32_t> Sessions::users() const {
    std::vector<uint32_t> out;
    out.reserve(byUser_.size());
    for (const auto& [userId, connection] : byUser_) out.push_back(userId);
    return out;
}

void Sessions::bind(Connection& c, uint32_t userId) {
    unbind(c);
    Entry e;
    e.session.userId = userId;
    e.connection = c.weak_from_this();
    byConnection_[c.id()] = std::move(e);
    byUser_[userId] = c.id();
}

void Sessions::unbind(const Connection& c) {
    auto it = byConnection_.find(c.id());
    if (it == byConnection_.end()) return;
    auto user = byUser_.find(it->second.session.userId);
    // If user 7 moved from connection 10 to 12, byUser_ already says 12, so unbinding 10 must
    // leave that entry alone.
    if (user != byUser_.end() && user->second == c.id()) byUser_.erase(user);
    // Leaves the room while the session still exists; erasing first would leave the room's count
    // one too high.
    enter(it->second.session, 0);
    byConnection_.erase(it);
}

void Sessions::enter(Session& s, int32_t roomId) {
    if (s.roomId == roomId) return;
    if (s.roomId != 0) {
        auto n = peopleByRoom_.find(s.roomId);
        if (n != peopleByRoom_.end() && --n->second == 0) peopleByRoom_.erase(n);
    }
    s.roomId = roomId;
    if (roomId != 0) ++peopleByRoom_[roomId];
}

int32_t Sessions::peopleIn(int32_t roomId) const {
    auto n = peopleByRoom_.find(roomId);
    return n == peopleByRoom_.end() ? 0 : n->second;
}

}  // namespace server
