/*
 * Routes a logged-in connection's friend commands to their handlers and carries out those for
 * lists, search, applications, ending a friendship and remarks. A handler decodes the body and
 * checks the claimed user id, then gives ask two functions: one for the store thread, which works
 * on copied values, and one for the event loop, which replies and pushes to the other person.
 * Person records pass through infoOf, so they carry the online state of the moment they are built.
 * Accepting an applicant or unfriending first clears the friend ids that chat keeps in memory.
 */
#include "friends/FriendService.h"

#include <algorithm>

#include "cluster/Cluster.h"
#include "core/Connection.h"
#include "core/Log.h"
#include "core/UnixTime.h"
#include "friends/FriendRules.h"
#include "friends/FriendServiceAsk.h"
#include "front/Replies.h"
#include "hall/ForbiddenWords.h"
#include "hall/HallRules.h"
#include "hall/Nickname.h"
#include "protocol/Commands.h"
#include "protocol/Session.h"
#include "store/StoreThread.h"

namespace server {

// The three references are kept, so their objects must outlive the service. Until setCluster is
// called it runs as a lone server, and until setTables is called every invitation is dropped for
// want of a table.
FriendService::FriendService(StoreThread& store, Sessions& sessions, const ForbiddenWords& words)
    : store_(store), sessions_(sessions), words_(words) {}

// True means that the command belongs here, not that it succeeded: a malformed or refused request
// returns true as well, and replies that need the store come after this has returned.
bool FriendService::handle(Connection& c, Session& s, uint16_t command,
                           std::span<const uint8_t> body) {
    switch (command) {
        case protocol::kCmdFriendList:
            friendList(c, s, body);
            return true;
        case protocol::kCmdApplyList:
            applyList(c, s, body);
            return true;
        case protocol::kCmdFriendSearch:
            search(c, s, body);
            return true;
        case protocol::kCmdFriendAdd:
            apply(c, s, body);
            return true;
        case protocol::kCmdFriendAnswer:
            answer(c, s, body);
            return true;
        case protocol::kCmdFriendDelete:
            unfriend(c, s, body);
            return true;
        case protocol::kCmdFriendRemark:
            remark(c, s, body);
            return true;
        case protocol::kCmdFriendChat:
            chat(c, s, body);
            return true;
        case protocol::kCmdFriendChatReceipt:
            receipt(c, s, body);
            return true;
        case protocol::kCmdFriendInvite:
            invite(c, s, body);
            return true;
        case protocol::kCmdFriendInviteAnswer:
            answerInvitation(c, s, body);
            return true;
        default:
            return false;
    }
}

// A connection here outranks what the cluster says. inGame_ is read only for a user connected
// here, so an entry that outlives the connection cannot make an absent user look busy.
int32_t FriendService::stateOf(uint32_t userId) const {
    if (!sessions_.connectionOf(userId)) {
        if (cluster_)
            if (auto elsewhere = cluster_->stateElsewhere(userId)) return *elsewhere;
        return protocol::kFriendOffline;
    }
    return inGame_.count(userId) ? protocol::kFriendInGame : protocol::kFriendFree;
}

protocol::friend_info FriendService::infoOf(const FriendView& v) const {
    protocol::friend_info f;
    f.userId = v.userId;
    f.nickname = v.nickname;
    f.remark = v.remark;
    f.sex = v.sex;
    f.wins = v.record.wins;
    f.losses = v.record.losses;
    f.escapes = v.record.escapes;
    f.draws = v.record.draws;
    f.points = v.record.points;
    f.state = stateOf(v.userId);
    // A lastSeen of 0 is no date; counting from it would give the days since 1970. Without a date,
    // or for someone online, daysOffline keeps its default.
    if (f.state == protocol::kFriendOffline && v.lastSeen > 0) {
        // Whole days, rounded down: 200000 seconds away gives 2, and 86399 gives 0.
        const int64_t days = (unixNow() - v.lastSeen) / kSecondsPerDay;
        // If the clock was set back the difference is negative and becomes 0; the upper bound
        // keeps the narrowing to 32 bits from overflowing.
        f.daysOffline = static_cast<int32_t>(std::clamp<int64_t>(days, 0, INT32_MAX));
    }
    return f;
}

// The shared reply of the friend list, the application list and the search. An empty list is sent
// too, so the client hears that nothing was found.
void FriendService::replyPeople(Connection& c, uint16_t command,
                                const std::vector<FriendView>& people) {
    std::vector<protocol::friend_info> records;
    records.reserve(people.size());
    for (const FriendView& v : people) records.push_back(infoOf(v));
    protocol::ByteWriter w(protocol::kHeadBytes + records.size() * protocol::friend_info::kBytes);
    protocol::encode(w, protocol::message_head{1, 1, command});
    protocol::encodeList(w, std::span<const protocol::friend_info>(records));
    c.send(w.data());
}

// True means handed to the connection, not received by the client. A connection without a session
// counts as not here, which lets push and chat try the cluster next.
bool FriendService::pushHere(uint32_t userId, const std::vector<uint8_t>& payload) {
    auto c = sessions_.connectionOf(userId);
    if (!c || !sessions_.find(*c)) return false;
    c->send(payload);
    return true;
}

// The outcome of the delivery is not looked at, so a push to someone offline is simply lost. Chat
// needs to know and calls deliver itself, with a callback.
void FriendService::push(uint32_t userId, const std::vector<uint8_t>& payload) {
    if (pushHere(userId, payload)) return;
    // Another server may hold the user, even one just logged in there whose
    // presence has not reached this server yet: the user's channel decides.
    if (cluster_ && cluster_->up()) cluster_->deliver(userId, payload);
}

void FriendService::friendList(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendUserRequest request;
    if (!decodeRequest(c, protocol::kCmdFriendList, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendList))
        return;
    // The id is copied because the work runs later on another thread, when the session may be
    // gone.
    const uint32_t me = s.userId;
    ask<std::vector<FriendView>>(
        c, s, [me](Store& st) { return st.friends(me, kHallGameId); },
        [this](Connection& c, Session&, std::vector<FriendView>& people) {
            replyPeople(c, protocol::kCmdFriendListReply, people);
        });
}

void FriendService::applyList(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendUserRequest request;
    if (!decodeRequest(c, protocol::kCmdApplyList, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdApplyList))
        return;
    const uint32_t me = s.userId;
    ask<std::vector<FriendView>>(
        c, s, [me](Store& st) { return st.applications(me, kHallGameId); },
        [this](Connection& c, Session&, std::vector<FriendView>& people) {
            replyPeople(c, protocol::kCmdApplyListReply, people);
        });
}

void FriendService::search(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendSearchRequest request;
    if (!decodeRequest(c, protocol::kCmdFriendSearch, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendSearch))
        return;
    // Only spaces at the ends go; those inside stay, so "  ab c " is searched as "ab c". A key of
    // spaces alone becomes empty and still goes to the store.
    std::string key = request.key;
    while (!key.empty() && key.front() == ' ') key.erase(key.begin());
    while (!key.empty() && key.back() == ' ') key.pop_back();
    ask<std::vector<FriendView>>(
        c, s, [key](Store& st) { return st.search(key, kHallGameId, kSearchLimit); },
        [this](Connection& c, Session&, std::vector<FriendView>& people) {
            replyPeople(c, protocol::kCmdFriendSearchReply, people);
        });
}

void FriendService::apply(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendPairRequest request;
    if (!decodeRequest(c, protocol::kCmdFriendAdd, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendAdd))
        return;
    const uint32_t me = s.userId;
    const uint32_t target = request.otherId;
    ask<ApplyOutcome>(
        c, s,
        [me, target](Store& st) {
            // The limits travel with the call, so the store judges them against its own data when
            // the work runs.
            return st.apply(me, target, kHallGameId, kMaxFriends, kMaxPendingApplications);
        },
        [this, target](Connection& c, Session& s, ApplyOutcome& out) {
            // The client gets the same refusal whatever the cause; only the log has the result's
            // number.
            if (out.result != ApplyResult::Applied) {
                logLine("game #%llu user %u: friend request to %u refused (%d)", idOf(c), s.userId,
                        target, static_cast<int>(out.result));
                reply(c, protocol::kCmdFriendAddRefused);
                return;
            }
            reply(c, protocol::kCmdFriendAddDone);
            // The applicant's record is read only after Applied, and relies on the store having
            // filled it in.
            push(target,
                 protocol::makeMessage(protocol::kCmdFriendApplied, infoOf(*out.applicant)));
        });
}

void FriendService::answer(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendApplyAnswer request;
    if (!decodeRequest(c, protocol::kCmdFriendAnswer, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendAnswer))
        return;
    const uint32_t me = s.userId;
    const uint32_t applicant = request.applicantId;
    // Any value other than kAccept counts as a refusal.
    const bool accept = request.answer == protocol::FriendApplyAnswer::kAccept;
    // Cleared in the same turn that queues the store work: a load already under way fails the
    // epoch check and is not kept, and one asked later queues behind the change and reads the new
    // friendship. If the answer then fails, the cost is one more load.
    if (accept) forgetFriends(me, applicant);
    ask<AnswerOutcome>(
        c, s,
        [me, applicant, accept](Store& st) {
            return st.answer(me, applicant, accept, kHallGameId, kMaxFriends);
        },
        [this, applicant](Connection& c, Session& s, AnswerOutcome& out) {
            switch (out.result) {
                // The applicant gets no push about a refusal.
                case AnswerResult::Refused:
                    reply(c, protocol::kCmdFriendAnswerDone);
                    return;
                case AnswerResult::Paired:
                    reply(c, protocol::kCmdFriendAnswerDone);
                    // Each side receives the other's record: the session's user gets the
                    // applicant's, the applicant gets the user's.
                    c.send(
                        protocol::makeMessage(protocol::kCmdFriendAdded, infoOf(*out.applicant)));
                    push(applicant,
                         protocol::makeMessage(protocol::kCmdFriendAdded, infoOf(*out.user)));
                    // The server holding the applicant may have friend ids in memory too. It is
                    // told after the store has changed, so that its next load finds the new
                    // friendship.
                    if (cluster_) cluster_->friendshipChanged(applicant, s.userId);
                    return;
                // Every other result is answered as "full", whatever the cause; the log tells them
                // apart by number.
                default:
                    logLine("game #%llu user %u: answer to %u failed (%d)", idOf(c), s.userId,
                            applicant, static_cast<int>(out.result));
                    reply(c, protocol::kCmdFriendAnswerFull);
                    return;
            }
        });
}

void FriendService::unfriend(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendPairRequest request;
    if (!decodeRequest(c, protocol::kCmdFriendDelete, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendDelete))
        return;
    const uint32_t me = s.userId;
    const uint32_t other = request.otherId;
    // As in answer, this comes before the store work is queued, so a load from before the change
    // cannot bring the old friendship back into memory.
    forgetFriends(me, other);
    ask<bool>(
        c, s, [me, other](Store& st) { return st.unfriend(me, other); },
        [this, me, other](Connection& c, Session&, bool& ended) {
            if (!ended) {
                reply(c, protocol::kCmdFriendDeleteRefused);
                return;
            }
            reply(c, protocol::kCmdFriendDeleteDone);
            // Each side is sent the id of the one it lost: when 7 unfriends 9, 7 receives 9 and 9
            // receives 7.
            c.send(protocol::makeMessage(protocol::kCmdFriendRemoved, protocol::UserIdBody{other}));
            push(other,
                 protocol::makeMessage(protocol::kCmdFriendRemoved, protocol::UserIdBody{me}));
            if (cluster_) cluster_->friendshipChanged(other, me);
        });
}

void FriendService::remark(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendRemarkRequest request;
    if (!decodeRequest(c, protocol::kCmdFriendRemark, body, request) ||
        !claimsOwnId(c, s, request.userId, protocol::kCmdFriendRemark))
        return;
    // Trimmed before the length check, so 39 bytes and a trailing space still pass.
    std::string text = request.remark;
    while (!text.empty() && text.front() == ' ') text.erase(text.begin());
    while (!text.empty() && text.back() == ' ') text.pop_back();
    // The limit is in bytes, not characters: 13 characters of three bytes each make 39 and fit, 14
    // make 42 and do not.
    if (text.size() > kMaxRemarkBytes || !printableUtf8(text) || !words_.find(text).empty()) {
        logLine("game #%llu user %u: remark refused", idOf(c), s.userId);
        reply(c, protocol::kCmdFriendRemarkRefused);
        return;
    }
    const uint32_t me = s.userId;
    const uint32_t friendId = request.friendId;
    ask<bool>(
        c, s, [me, friendId, text](Store& st) { return st.setRemark(me, friendId, text); },
        [me, friendId, text](Connection& c, Session&, bool& changed) {
            if (!changed) {
                reply(c, protocol::kCmdFriendRemarkRefused);
                return;
            }
            // Returns the trimmed text that went to the store, which may differ from what the
            // client typed.
            reply(c, protocol::kCmdFriendRemarkDone,
                  protocol::FriendRemarkRequest{me, friendId, text});
        });
}

}  // namespace server
