// The friend system's presence: who is online, and in a game, told to the
// user's online friends as it changes.

#include "cluster/Cluster.h"
#include "core/Connection.h"
#include "core/UnixTime.h"
#include "friends/FriendService.h"
#include "store/StoreThread.h"

namespace server {

void FriendService::loggedIn(uint32_t userId) {
    if (cluster_) cluster_->arrived(userId, stateOf(userId));
    announce(userId);
}

void FriendService::loggedOut(uint32_t userId) {
    // Taken over by a login on another server: online still, and told so there.
    const bool movedOn = cluster_ && cluster_->stateElsewhere(userId);
    if (cluster_) cluster_->left(userId);
    friendsOf_.erase(userId);
    friendsLoading_.erase(userId);
    const int64_t now = unixNow();
    store_.call<bool>(
        [userId, now](Store& st) {
            st.markSeen(userId, now);
            return true;
        },
        [](bool) {});
    dropInvitations(userId);
    if (!movedOn) announce(userId);
}

void FriendService::playing(uint32_t userId, bool inGame) {
    const bool was = inGame_.count(userId) > 0;
    if (inGame)
        inGame_.insert(userId);
    else
        inGame_.erase(userId);
    if (was == inGame || !sessions_.connectionOf(userId)) return;
    if (cluster_) cluster_->changed(userId, stateOf(userId));
    announce(userId);
}

void FriendService::closed(const Connection& c) {
    chatRate_.erase(c.id());
}

void FriendService::announce(uint32_t userId, bool hereOnly) {
    store_.call<std::vector<uint32_t>>([userId](Store& st) { return st.friendIds(userId); },
                                       [this, userId, hereOnly](std::vector<uint32_t> friends) {
                                           // The state when the push goes out, not when it was
                                           // asked for.
                                           protocol::_st_friend_state state;
                                           state.userId = userId;
                                           state.state = stateOf(userId);
                                           const auto payload = protocol::makeMessage(
                                               protocol::kCmdFriendState, state);
                                           // Only to friends known to be online
                                           // elsewhere: most friends are offline.
                                           for (uint32_t f : friends)
                                               if (!pushHere(f, payload) && !hereOnly &&
                                                   cluster_ && cluster_->stateElsewhere(f))
                                                   cluster_->deliver(f, payload);
                                       });
}

}  // namespace server
