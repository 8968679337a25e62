#pragma once
// FriendService::ask, for every file of the friend system that asks the store.
#include <memory>

#include "core/Connection.h"
#include "friends/FriendService.h"
#include "store/StoreThread.h"

namespace server {

template <typename Result>
void FriendService::ask(Connection& c, const Session& s, std::function<Result(Store&)> work,
                        std::function<void(Connection&, Session&, Result&)> done) {
    std::weak_ptr<Connection> peer = c.weak_from_this();
    uint32_t userId = s.userId;
    store_.call<Result>(std::move(work), [this, peer, userId, done = std::move(done)](Result r) {
        auto c = peer.lock();
        if (!c || !c->open()) return;
        Session* now = sessions_.find(*c);
        if (!now || now->userId != userId) return;  // logged out since
        done(*c, *now, r);
    });
}

}  // namespace server
