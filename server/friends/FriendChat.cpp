// Private chat between friends: messages go from the session's user to an
// online friend, receipts back to the sender; anything else is reported to
// the sender as not delivered.
#include "cluster/Cluster.h"
#include "core/Connection.h"
#include "core/Log.h"
#include "friends/FriendRules.h"
#include "friends/FriendService.h"
#include "friends/FriendServiceAsk.h"
#include "front/Replies.h"
#include "hall/ForbiddenWords.h"
#include "hall/Nickname.h"
#include "store/StoreThread.h"

namespace server {

void FriendService::chatNotDelivered(Connection& c, const protocol::FriendChatMessage& m) {
    protocol::FriendChatReceipt report;
    report.kind = protocol::FriendChatReceipt::kNotDelivered;
    report.sequence = m.sequence;
    report.route1 = m.route1;
    report.route2 = m.route2;
    report.senderId = m.senderId;
    report.receiverId = m.receiverId;
    reply(c, protocol::kCmdFriendChatFailed, report);
}

void FriendService::chat(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendChatMessage m;
    if (!decodeRequest(c, protocol::kCmdFriendChat, body, m) ||
        !claimsOwnId(c, s, m.senderId, protocol::kCmdFriendChat))
        return;
    auto limiter =
        chatRate_.try_emplace(c.id(), kChatPerSecond, kChatBurst, RateLimiter::Clock::now());
    const char* refusal = nullptr;
    if (!limiter.first->second.take(RateLimiter::Clock::now()))
        refusal = "too fast";
    else if (m.kind != protocol::FriendChatMessage::kFirst &&
             m.kind != protocol::FriendChatMessage::kRepeated)
        refusal = "an unknown kind";
    else if (m.text.empty() || m.text.size() > kMaxChatBytes)
        refusal = "an empty or long text";
    else if (!printableUtf8(m.text))
        refusal = "not printable UTF-8";  // it is drawn on the friend's screen as it is
    else if (!words_.find(m.text).empty())
        refusal = "a forbidden word";
    else if (m.receiverId == s.userId)
        refusal = "to oneself";
    if (refusal) {
        logLine("game #%llu user %u: chat to %u refused: %s", idOf(c), s.userId, m.receiverId,
                refusal);
        chatNotDelivered(c, m);
        return;
    }
    withFriendship(c, s, m.receiverId, [this, m](Connection& c, Session&, bool friends) {
        if (!friends) {
            chatNotDelivered(c, m);
            return;
        }
        const auto payload = protocol::makeMessage(protocol::kCmdFriendChat, m);
        if (pushHere(m.receiverId, payload)) return;
        if (!cluster_ || !cluster_->up()) {
            chatNotDelivered(c, m);
            return;
        }
        // Another server may hold the friend: nobody on the friend's channel
        // is an offline friend, as here.
        std::weak_ptr<Connection> peer = c.weak_from_this();
        cluster_->deliver(m.receiverId, payload, [this, peer, m](bool delivered) {
            auto sender = peer.lock();
            if (delivered || !sender || !sender->open()) return;
            if (Session* now = sessions_.find(*sender); now && now->userId == m.senderId)
                chatNotDelivered(*sender, m);
        });
    });
}

void FriendService::receipt(Connection& c, Session& s, std::span<const uint8_t> body) {
    protocol::FriendChatReceipt r;
    if (!decodeRequest(c, protocol::kCmdFriendChatReceipt, body, r)) return;
    // The receipt names the message's sender and receiver; the session is
    // the receiver, whichever order the two come in.
    uint32_t sender = 0;
    if (r.receiverId == s.userId)
        sender = r.senderId;
    else if (r.senderId == s.userId)
        sender = r.receiverId;
    if (sender == 0 || sender == s.userId || r.kind != protocol::FriendChatReceipt::kReceipt) {
        logLine("game #%llu user %u: a chat receipt dropped", idOf(c), s.userId);
        return;
    }
    r.senderId = sender;
    r.receiverId = s.userId;
    withFriendship(c, s, sender, [this, r](Connection&, Session&, bool friends) {
        if (friends) push(r.senderId, protocol::makeMessage(protocol::kCmdFriendChatReceipt, r));
    });
}

void FriendService::withFriendship(Connection& c, const Session& s, uint32_t other,
                                   std::function<void(Connection&, Session&, bool)> done) {
    // While a load is under way, later messages wait behind it in the
    // store's queue, so that none overtakes an earlier one.
    auto known = friendsOf_.find(s.userId);
    if (known != friendsOf_.end() && friendsLoading_.count(s.userId) == 0) {
        Session* now = sessions_.find(c);
        if (now) done(c, *now, known->second.count(other) > 0);
        return;
    }
    const uint32_t me = s.userId;
    const uint64_t epoch = friendsEpoch_;
    ++friendsLoading_[me];
    ask<std::vector<uint32_t>>(
        c, s, [me](Store& st) { return st.friendIds(me); },
        [this, me, other, epoch, done](Connection& c, Session& s, std::vector<uint32_t>& ids) {
            auto loading = friendsLoading_.find(me);
            if (loading != friendsLoading_.end() && --loading->second <= 0)
                friendsLoading_.erase(loading);
            const std::unordered_set<uint32_t> friends(ids.begin(), ids.end());
            const bool isFriend = friends.count(other) > 0;
            // A load from before a change of friendships answers this one
            // message, as the store stood when it was asked, but is not kept.
            if (epoch == friendsEpoch_) friendsOf_[me] = friends;
            done(c, s, isFriend);
        });
}

void FriendService::forgetFriends(uint32_t a, uint32_t b) {
    friendsOf_.erase(a);
    friendsOf_.erase(b);
    ++friendsEpoch_;
}

}  // namespace server
