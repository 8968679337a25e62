// The friend system among several servers: what another server tells of
// the users held here, and of the users it held.
#include "core/Log.h"
#include "friends/FriendService.h"

namespace server {

void FriendService::invitationRefusedElsewhere(uint32_t inviterId, uint32_t inviteeId) {
    if (!refuseInvitation(inviteeId, inviterId))
        logLine("user %u: refusal from %u elsewhere of no invitation dropped", inviterId,
                inviteeId);
}

void FriendService::goneElsewhere(uint32_t userId, bool lost) {
    if (sessions_.connectionOf(userId)) return;  // here now
    // Invitations to the user, kept here, can no longer be answered.
    dropInvitations(userId);
    // A server that died told its users' friends nothing.
    if (lost) announce(userId, true);
}

void FriendService::backElsewhere(uint32_t userId) {
    if (!sessions_.connectionOf(userId)) announce(userId, true);
}

}  // namespace server
