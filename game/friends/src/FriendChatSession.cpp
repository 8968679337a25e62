#include "friends/FriendChatSession.h"

#include <algorithm>
#include <span>

#include "engine/Clock.h"
#include "friends/ForbiddenWordCheck.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/SaveUserInfoModule.h"
#include "protocol/Body.h"

namespace {

int64_t nowMs() {
    return engine::Clock::instance().nowMs();
}
SaveFriendSystemMoudle* cache() {
    return SaveFriendSystemMoudle::getInstance();
}

}  // namespace

uint32_t FriendChatSession::nextSequence() {
    // Seeded from the wall clock, so numbers of an earlier run differ too.
    static uint32_t next =
        static_cast<uint32_t>((engine::Clock::instance().wallMs() / 1000) % 0x3FFFFF) * 256 + 1;
    if (next == 0) next = 1;
    return next++;
}

FriendChatSession::FriendChatSession(const _chat_info& info, FriendChatSessionListener* listener)
    : info_(info), listener_(listener), shown_(protocol::friendStateOrOffline(info.state)) {
    FriendSystemLogic::getInstance()->setFriendChatRequestCallBack(this);
    auto* files = FriendChatFileManager::getInstance();
    files->setFriendhasUpdate(info_.friendId, false);
    files->getFriendChatMessage(history_, FriendChatFileManager::chatFileName(info_.friendId));
}

FriendChatSession::~FriendChatSession() {
    auto* logic = FriendSystemLogic::getInstance();
    if (logic->getFriendChatRequestCallBack() == this) logic->setFriendChatRequestCallBack(nullptr);
}

std::vector<_friend_chat_message> FriendChatSession::openingRecords() const {
    const size_t from = history_.size() > kShownRecords ? history_.size() - kShownRecords : 0;
    return {history_.begin() + static_cast<std::ptrdiff_t>(from), history_.end()};
}

ChatSendResult FriendChatSession::send(const std::string& text) {
    if (shown_ == protocol::kFriendOffline) return ChatSendResult::FriendOffline;
    if (!cache()->checkFriendByID(info_.friendId)) return ChatSendResult::NotFriend;
    if (text.empty()) return ChatSendResult::Empty;
    if (text.size() > kMaxTextBytes) return ChatSendResult::TooLong;
    std::string word;
    if (check_forbid2(text, word) >= 0) return ChatSendResult::Forbidden;
    Pending p;
    p.sequence = nextSequence();
    p.text = text;
    p.sentMs = nowMs();
    if (!sendMessage(protocol::FriendChatMessage::kFirst, p)) return ChatSendResult::NotSent;
    SaveUserInfoModule::getInstance()->setHaoYouStatis("liaotian");
    const std::string caption = FriendChatFileManager::caption(info_.userName);
    if (listener_) listener_->onChatBubble(p.sequence, _friend_chat_message::kSent, caption, text);
    pending_.push_back(p);
    store(p.sequence, _friend_chat_message::kSent, text, caption);
    return ChatSendResult::Sent;
}

bool FriendChatSession::sendMessage(uint32_t kind, const Pending& p) {
    protocol::FriendChatMessage m;
    m.kind = kind;
    m.sequence = p.sequence;
    m.senderId = info_.userId;
    m.receiverId = info_.friendId;
    m.route1 = info_.route1;
    m.route2 = info_.route2;
    m.text = p.text;
    return FriendSystemLogic::getInstance()->sendChat(m);
}

void FriendChatSession::store(uint32_t sequence, uint32_t direction, const std::string& text,
                              const std::string& caption) {
    _friend_chat_message record;
    record.sequence = sequence;
    record.direction = direction;
    record.text = text;
    record.caption = caption;
    FriendChatFileManager::getInstance()->saveFriendChatMessage(
        record, FriendChatFileManager::chatFileName(info_.friendId));
}

FriendChatSession::Pending* FriendChatSession::find(uint32_t sequence) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [sequence](const Pending& p) { return p.sequence == sequence; });
    return it == pending_.end() ? nullptr : &*it;
}

void FriendChatSession::watchState() {
    protocol::_st_friend_state state;
    state.userId = info_.friendId;
    if (cache()->getFriendState(state) < 0) return;  // no longer a friend: sending says so
    if (state.state == shown_) return;
    shown_ = state.state;
    if (shown_ != protocol::kFriendOffline) {
        info_.route1 = state.detail1;
        info_.route2 = state.detail2;
    }
    if (listener_) listener_->onChatFriendState(shown_);
}

void FriendChatSession::update() {
    watchState();
    const int64_t now = nowMs();
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        if ((now - it->sentMs) / 1000 <= kTimeoutSeconds) continue;
        if (it->state == kAwaited) {
            it->state = kRepeated;
            it->sentMs = now;
            sendMessage(protocol::FriendChatMessage::kRepeated, *it);
            if (listener_) listener_->onChatSending(it->sequence);
            return;
        }
        const uint32_t bubble = it->sequence;
        const bool failed = it->state == kRepeated || it->state == kReported;
        pending_.erase(it);
        if (failed) {
            // Shown offline until the friend's next state push.
            protocol::_st_friend_state offline;
            offline.userId = info_.friendId;
            cache()->updateFriendState(&offline);
            if (listener_) listener_->onChatFailed(bubble);
        }
        return;
    }
}

void FriendChatSession::onChatMessageResultCallBack(bool ok, const uint8_t* receipt) {
    protocol::FriendChatReceipt r;
    if (!receipt ||
        !protocol::decodeBody(std::span(receipt, protocol::FriendChatReceipt::kBytes), r))
        return;
    Pending* p = find(r.sequence);
    if (!p) return;
    if (ok) {
        // A receipt is a client's (kind 3); kinds 1 and 2 are messages, not receipts.
        if (r.kind == protocol::FriendChatMessage::kFirst ||
            r.kind == protocol::FriendChatMessage::kRepeated)
            return;
        const uint32_t bubble = p->sequence;
        pending_.erase(pending_.begin() + (p - pending_.data()));
        if (listener_) listener_->onChatDelivered(bubble);
        return;
    }
    // Not delivered: the next check repeats it, or fails it after the repetition.
    p->state = p->state == kAwaited ? kAwaited : kReported;
    p->sentMs = nowMs() - (kTimeoutSeconds + 1) * 1000;
}

void FriendChatSession::onChatRequestResultCallBack(const uint8_t* body, int length) {
    protocol::FriendChatMessage m;
    if (!body || length < 0 ||
        !protocol::decodeBody(std::span(body, static_cast<size_t>(length)), m))
        return;
    // A message proves the friend online.
    if (shown_ == protocol::kFriendOffline) {
        protocol::_st_friend_state online{info_.friendId, protocol::kFriendFree, m.route1,
                                          m.route2};
        cache()->updateFriendState(&online);
    }
    const uint32_t bubble = nextSequence();
    const std::string caption = FriendChatFileManager::caption(info_.friendName);
    if (listener_)
        listener_->onChatBubble(bubble, _friend_chat_message::kReceived, caption, m.text);
    store(bubble, _friend_chat_message::kReceived, m.text, caption);
    protocol::FriendChatReceipt receipt;
    receipt.sequence = m.sequence;
    receipt.route1 = m.route1;
    receipt.route2 = m.route2;
    receipt.senderId = m.senderId;
    receipt.receiverId = m.receiverId;
    FriendSystemLogic::getInstance()->sendReceipt(receipt);
}
