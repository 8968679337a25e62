// The front door among several servers: what another server sends to the
// users held here, a login elsewhere taking a user over, and the friend
// tables' codes shared by all.
#include "cluster/Cluster.h"
#include "core/Log.h"
#include "front/FrontDoor.h"
#include "front/Replies.h"

namespace server {

// The hooks capture this object and the address of `cluster`, so both must live as long as either
// side can still call them.
void FrontDoor::joinCluster(Cluster& cluster) {
    friends_.setCluster(&cluster);
    Cluster::Hooks hooks;
    hooks.deliver = [this](uint32_t userId, std::span<const uint8_t> payload) {
        // The payload is sent as it came, with no new head put on it. A user with no open,
        // logged-in connection here is skipped without a word.
        if (auto c = sessions_.connectionOf(userId); c && sessions_.find(*c)) c->send(payload);
    };
    hooks.takenOver = [this](uint32_t userId) {
        // Only the close happens here; taking the session out of sessions_ is left to onClosed.
        if (auto c = sessions_.connectionOf(userId)) {
            logLine("game #%llu user %u logged in on another server", idOf(*c), userId);
            c->close(CloseReason::TakenOver);
        }
    };
    hooks.friendshipChanged = [this](uint32_t userId, uint32_t otherId) {
        friends_.friendshipChangedElsewhere(userId, otherId);
    };
    hooks.invitationRefused = [this](uint32_t inviterId, uint32_t inviteeId) {
        friends_.invitationRefusedElsewhere(inviterId, inviteeId);
    };
    hooks.goneElsewhere = [this](uint32_t userId, bool lost) {
        friends_.goneElsewhere(userId, lost);
    };
    hooks.localUsers = [this] {
        std::vector<std::pair<uint32_t, int32_t>> out;
        // users() returns a copy, so the loop does not walk the session table itself while stateOf
        // runs.
        for (uint32_t userId : sessions_.users()) out.emplace_back(userId, friends_.stateOf(userId));
        return out;
    };
    hooks.localCodes = [this] { return referee_.friendTables().codes(); };
    hooks.backElsewhere = [this](uint32_t userId) { friends_.backElsewhere(userId); };
    cluster.setHooks(std::move(hooks));
    // Counted afresh at each call. Connections that have not logged in have no session and add
    // nothing to the load.
    cluster.setLoad([this] { return players(); });

    Cluster* shared = &cluster;
    // Claiming a code and looking one up elsewhere report through `done`, so the caller must wait
    // for it; a release reports nothing back.
    referee_.friendTables().setCodeHooks(
        [shared](const std::string& code, std::function<void(bool)> done) {
            shared->claimCode(code, std::move(done));
        },
        [shared](const std::string& code) { shared->releaseCode(code); },
        [shared](const std::string& code, std::function<void(bool)> done) {
            shared->tableElsewhere(code, std::move(done));
        });
}

}  // namespace server
