#pragma once
// FriendService::ask, for every file of the friend system that asks the store.
#include "friends/FriendService.h"
#include "front/Replies.h"

namespace server {

template <typename Result>
void FriendService::ask(Connection& c, const Session& s, std::function<Result(Store&)> work,
                        std::function<void(Connection&, Session&, Result&)> done) {
    askForSession(store_, sessions_, c, s, std::move(work), std::move(done));
}

}  // namespace server
