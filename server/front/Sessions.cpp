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
    return c && c->open() ? c : nullptr;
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
    if (user != byUser_.end() && user->second == c.id()) byUser_.erase(user);
    byConnection_.erase(it);
}

int32_t Sessions::peopleIn(int32_t roomId) const {
    int32_t n = 0;
    for (const auto& [id, e] : byConnection_)
        if (e.session.roomId == roomId) ++n;
    return n;
}

}  // namespace server
