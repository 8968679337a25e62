// The load roles of a bot (BotOptions::role): idle with the heartbeat, the
// hall opened on a timetable, and chat with a friend on a timetable. Each
// timetable's n-th step is due at the role's start plus a phase of the
// bot's own plus n periods, whatever the answers took, and its latency
// counts from the due time: a server that stalls makes every step behind
// the stall late rather than fewer.
#include <algorithm>
#include <random>

#include "Bot.h"
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Friends.h"
#include "protocol/Hall.h"

namespace bot {

namespace {

// Where in the period a bot's steps fall, so that bots that start together
// do not step together.
std::chrono::steady_clock::duration phaseIn(std::chrono::steady_clock::duration period) {
    thread_local std::minstd_rand rng(std::random_device{}());
    std::uniform_int_distribution<int64_t> pick(0, period.count() - 1);
    return std::chrono::steady_clock::duration(pick(rng));
}

}  // namespace

void Bot::endRun() {
    if (phase_ != Phase::Done) finish();
}

void Bot::startRole() {
    phase_ = Phase::Idle;
    switch (options_.role) {
        case BotRole::Hall:
            roleAnchor_ = Clock::now();
            rolePhase_ = phaseIn(options_.hallPeriod);
            return hallTick();
        case BotRole::Chat:
            // The later of the pair to log in applies; the other accepts.
            if (partner_ != nullptr && partner_->phase_ == Phase::Idle) {
                send(protocol::kCmdFriendAdd,
                     protocol::FriendPairRequest{result_.userId, partner_->result_.userId});
            }
            return;
        case BotRole::Idle:
        case BotRole::Play:
            return;
    }
}

void Bot::keepSample(std::vector<uint32_t>& into, Clock::time_point due) {
    if (due < recordFrom_) return;
    into.push_back(static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - due).count()));
}

// Opening the hall asks for the room list and the friend list; each answer
// is a sample.
void Bot::hallTick() {
    if (phase_ != Phase::Idle) return;
    const auto due = roleAnchor_ + rolePhase_ + roleTicks_ * Clock::duration(options_.hallPeriod);
    roleTimer_.expires_at(due);
    roleTimer_.async_wait([this, due](asio::error_code ec) {
        if (ec || phase_ != Phase::Idle) return;
        ++roleTicks_;
        ++result_.hallsOpened;
        roomListDue_.push_back(due);
        friendListDue_.push_back(due);
        send(protocol::kCmdRoomList,
             protocol::GameAndUserRequest{protocol::kDefaultGameId, result_.userId});
        send(protocol::kCmdFriendList, protocol::FriendUserRequest{result_.userId});
        hallTick();
    });
}

void Bot::onHallAnswer(std::deque<Clock::time_point>& dues) {
    if (dues.empty()) return;
    keepSample(result_.hallMicros, dues.front());
    dues.pop_front();
}

void Bot::onFriendApplied(std::span<const uint8_t> body) {
    protocol::friend_info applicant;
    if (options_.role != BotRole::Chat || partner_ == nullptr ||
        !protocol::decodeBody(body, applicant) || applicant.userId != partner_->result_.userId)
        return;
    protocol::FriendApplyAnswer answer;
    answer.userId = result_.userId;
    answer.applicantId = applicant.userId;
    answer.answer = protocol::FriendApplyAnswer::kAccept;
    send(protocol::kCmdFriendAnswer, answer);
}

// Both sides hear of the new friendship; each then chats on its own timetable.
void Bot::onFriendAdded(std::span<const uint8_t> body) {
    protocol::friend_info added;
    if (options_.role != BotRole::Chat || phase_ != Phase::Idle || result_.befriended ||
        partner_ == nullptr || !protocol::decodeBody(body, added) ||
        added.userId != partner_->result_.userId)
        return;
    result_.befriended = true;
    say("befriended user " + std::to_string(added.userId));
    roleAnchor_ = Clock::now();
    rolePhase_ = phaseIn(options_.chatPeriod);
    chatTick();
}

void Bot::chatTick() {
    if (phase_ != Phase::Idle) return;
    const auto due = roleAnchor_ + rolePhase_ + roleTicks_ * Clock::duration(options_.chatPeriod);
    roleTimer_.expires_at(due);
    roleTimer_.async_wait([this, due](asio::error_code ec) {
        if (ec || phase_ != Phase::Idle) return;
        ++roleTicks_;
        protocol::FriendChatMessage m;
        m.sequence = ++chatSequence_;
        m.senderId = result_.userId;
        m.receiverId = partner_->result_.userId;
        m.text = "hello " + std::to_string(m.sequence);
        ++result_.chatsSent;
        chatDue_.emplace_back(m.sequence, due);
        send(protocol::kCmdFriendChat, m);
        chatTick();
    });
}

// A message from the partner gets its receipt at once, as the game's does.
void Bot::onFriendChat(std::span<const uint8_t> body) {
    protocol::FriendChatMessage m;
    if (phase_ != Phase::Idle || !protocol::decodeBody(body, m) || m.receiverId != result_.userId)
        return;
    protocol::FriendChatReceipt r;
    r.kind = protocol::FriendChatReceipt::kReceipt;
    r.sequence = m.sequence;
    r.route1 = m.route1;
    r.route2 = m.route2;
    r.senderId = m.senderId;
    r.receiverId = result_.userId;
    send(protocol::kCmdFriendChatReceipt, r);
}

// The receipt (or the server's failure report) of one of this bot's messages.
void Bot::onFriendReceipt(std::span<const uint8_t> body, bool refused) {
    protocol::FriendChatReceipt r;
    if (phase_ != Phase::Idle || !protocol::decodeBody(body, r) || r.senderId != result_.userId)
        return;
    // Receipts come through the partner, failure reports from the server:
    // the two need not keep the messages' order.
    const auto it = std::find_if(chatDue_.begin(), chatDue_.end(),
                                 [&r](const auto& due) { return due.first == r.sequence; });
    if (it == chatDue_.end()) return;
    if (refused)
        ++result_.chatsRefused;
    else
        keepSample(result_.chatMicros, it->second);
    chatDue_.erase(it);
}

}  // namespace bot
