// Invitations into friend tables: forwarded only from a player seated at a
// friend table with a free seat, naming that very table, to a friend who is
// online. The server remembers each forwarded invitation until it is
// answered: a refusal (0xBA51, answer 2) goes back to the inviter once; an
// acceptance is the invitee joining the table by its code, and the server
// makes the inviter's 0xBA51 with answer 1 itself, or 0xBA52 when the join
// failed. docs/protocol.md ("Invitations (server)") describes it all.
#include <algorithm>

#include "cluster/Cluster.h"
#include "core/Connection.h"
#include "core/Log.h"
#include "friends/FriendService.h"
#include "friends/FriendServiceAsk.h"
#include "front/Replies.h"
#include "hall/HallRules.h"
#include "store/StoreThread.h"

namespace server {
namespace {

struct InviteFacts {
    bool friends = false;
    std::optional<Account> inviter;
    std::optional<Account> invitee;
};

// 0xBA52 reasons, as the inviter's table screen shows them.
constexpr int32_t kAcceptedTableFull = 1;
constexpr int32_t kAcceptedTableGone = 2;

}  // namespace

void FriendService::invite(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::request_friend_play_game request;
    if (!decodeRequest(c, protocol::kCmdFriendInvite, body, request) ||
        !claimsOwnId(c, s, request.inviterId, protocol::kCmdFriendInvite))
        return;
    const uint32_t me = s.userId;
    const uint32_t to = request.inviteeId;
    bool full = false;
    std::optional<protocol::_friend_desk_rsp> table = tableOf_ ? tableOf_(me, full) : std::nullopt;
    const char* refusal = nullptr;
    if (!table)
        refusal = "no friend table";
    else if (request.room[0] != static_cast<uint32_t>(table->roomId) ||
             request.room[1] != static_cast<uint32_t>(table->deskId) ||
             request.roomCode != table->text)
        refusal = "not the inviter's table";
    else if (full)
        refusal = "a full table";
    else if (to == me)
        refusal = "oneself";
    else if (stateOf(to) == protocol::kFriendOffline)
        refusal = "someone offline";
    if (refusal) {
        logLine("game #%llu user %u: invitation to %u dropped: %s", idOf(c), me, to, refusal);
        return;
    }
    const int32_t deskId = table->deskId;
    const std::string code = table->text;
    ask<InviteFacts>(
        c, s,
        [me, to](Store& st) {
            return InviteFacts{st.areFriends(me, to), st.account(me, kHallGameId),
                               st.account(to, kHallGameId)};
        },
        [this, me, to, deskId, code](Connection& c, Session&, InviteFacts& facts) {
            // The table may have changed while the store was asked.
            bool fullNow = false;
            auto now = tableOf_ ? tableOf_(me, fullNow) : std::nullopt;
            auto target = sessions_.connectionOf(to);
            const bool here = target && sessions_.find(*target);
            const bool elsewhere = !here && cluster_ && cluster_->stateElsewhere(to);
            if (!facts.friends || !facts.inviter || !facts.invitee || !now ||
                now->deskId != deskId || now->text != code || fullNow || (!here && !elsewhere)) {
                logLine(
                    "game #%llu user %u: invitation to %u dropped: not a friend, or the "
                    "table or the friend moved on",
                    idOf(c), me, to);
                return;
            }
            protocol::request_friend_play_game forwarded;
            forwarded.inviterId = me;
            forwarded.inviterName = facts.inviter->nickname;
            forwarded.inviteeId = to;
            forwarded.room[0] = static_cast<uint32_t>(now->roomId);
            forwarded.room[1] = static_cast<uint32_t>(now->deskId);
            forwarded.room[2] = now->ownerId;
            forwarded.roomCode = now->text;
            std::vector<Invitation>& pending = invitations_[to];
            std::erase_if(pending, [me](const Invitation& i) { return i.inviterId == me; });
            pending.push_back(Invitation{me, deskId, code, facts.invitee->nickname});
            const auto payload = protocol::makeMessage(protocol::kCmdFriendInvite, forwarded);
            if (here)
                target->send(payload);
            else
                cluster_->deliver(to, payload);
        });
}

void FriendService::answerInvitation(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendInviteAnswer request;
    if (!decodeRequest(c, protocol::kCmdFriendInviteAnswer, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendInviteAnswer))
        return;
    const uint32_t me = s.userId;
    // An acceptance is a join by the code; the server tells the inviter then.
    if (request.answer != 2) {
        logLine("game #%llu user %u: invitation answer %u ignored", idOf(c), me, request.answer);
        return;
    }
    if (refuseInvitation(me, request.inviterId)) return;
    // The inviter's server keeps the invitation; it may be another one.
    if (cluster_ && !sessions_.connectionOf(request.inviterId)) {
        cluster_->invitationRefused(request.inviterId, me);
        return;
    }
    logLine("game #%llu user %u: refusal of no invitation from %u dropped", idOf(c), me,
            request.inviterId);
}

bool FriendService::refuseInvitation(uint32_t inviteeId, uint32_t inviterId) {
    auto pending = invitations_.find(inviteeId);
    if (pending == invitations_.end()) return false;
    auto it = std::find_if(pending->second.begin(), pending->second.end(),
                           [&](const Invitation& i) { return i.inviterId == inviterId; });
    if (it == pending->second.end()) return false;
    const Invitation refused = *it;
    pending->second.erase(it);
    if (pending->second.empty()) invitations_.erase(pending);
    push(refused.inviterId,
         protocol::makeMessage(
             protocol::kCmdFriendInviteAnswer,
             protocol::FriendInviteAnswer{inviteeId, refused.inviteeName, refused.inviterId, 2}));
    return true;
}

void FriendService::joinedTable(uint32_t userId, const std::string& code, int32_t deskId,
                                uint8_t result) {
    auto pending = invitations_.find(userId);
    if (pending == invitations_.end()) return;
    std::vector<Invitation> answered;
    std::erase_if(pending->second, [&](const Invitation& i) {
        if (i.code != code) return false;
        answered.push_back(i);
        return true;
    });
    if (pending->second.empty()) invitations_.erase(pending);
    for (const Invitation& i : answered) {
        const bool sameTable = i.deskId == deskId;
        if (result == 0 && sameTable) {
            push(i.inviterId, protocol::makeMessage(protocol::kCmdFriendInviteAnswer,
                                                    protocol::FriendInviteAnswer{
                                                        userId, i.inviteeName, i.inviterId, 1}));
        } else if (result != 0) {
            // A full table of the invitation, or one that is gone (its code
            // unknown now, or taken by a later table).
            protocol::FriendInviteResult failed;
            failed.result = 0;
            failed.reason = result == protocol::FriendDeskRefused::kFull && sameTable
                                ? kAcceptedTableFull
                                : kAcceptedTableGone;
            push(i.inviterId, protocol::makeMessage(protocol::kCmdFriendInviteResult, failed));
        }
        // Seated at a later table that reuses the code: the invitation is
        // stale and goes without a word.
    }
}

void FriendService::dropInvitations(uint32_t inviteeId) {
    invitations_.erase(inviteeId);
}

}  // namespace server
