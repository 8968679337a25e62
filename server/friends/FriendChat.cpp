// Private chat between friends: messages go from the session's user to an
// online friend, receipts back to the sender; anything else is reported to
// the sender as not delivered.
#include "core/Connection.h"
#include "core/Log.h"
#include "friends/FriendRules.h"
#include "friends/FriendService.h"
#include "friends/FriendServiceAsk.h"
#include "front/Replies.h"
#include "hall/ForbiddenWords.h"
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
    const uint32_t me = s.userId;
    const uint32_t to = m.receiverId;
    ask<bool>(
        c, s, [me, to](Store& st) { return st.areFriends(me, to); },
        [this, m](Connection& c, Session&, bool& friends) {
            auto target = sessions_.connectionOf(m.receiverId);
            if (!friends || !target || !sessions_.find(*target)) {
                chatNotDelivered(c, m);
                return;
            }
            target->send(protocol::makeMessage(protocol::kCmdFriendChat, m));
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
    const uint32_t me = s.userId;
    ask<bool>(
        c, s, [me, sender](Store& st) { return st.areFriends(me, sender); },
        [this, r](Connection&, Session&, bool& friends) {
            if (friends)
                push(r.senderId, protocol::makeMessage(protocol::kCmdFriendChatReceipt, r));
        });
}

}  // namespace server
