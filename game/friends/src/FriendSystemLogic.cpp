#include "friends/FriendSystemLogic.h"

#include <span>
#include <vector>

#include "engine/Clock.h"
#include "engine/StateProbe.h"
#include "friends/FriendChatFileManager.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/DownPicture.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/BaseLogic.h"
#include "online/Outbox.h"
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/Session.h"

namespace {

SaveFriendSystemMoudle* cache() {
    return SaveFriendSystemMoudle::getInstance();
}
const protocol::user_back* me() {
    return SaveUserInfoModule::getInstance()->getUserLogonResult();
}
bool isMe(uint32_t id) {
    return me() && me()->userId == id;
}
int64_t nowMs() {
    return engine::Clock::instance().nowMs();
}
const char* stateName(int32_t state) {
    switch (protocol::friendStateOrOffline(state)) {
        case protocol::kFriendFree:
            return "free";
        case protocol::kFriendInGame:
            return "in-game";
        default:
            return "offline";
    }
}
// One line per cached friend, for the script driver: "friend ID STATE unread N".
std::vector<std::string> friendLines() {
    std::vector<std::string> lines;
    auto* files = FriendChatFileManager::getInstance();
    for (int i = 0; i < cache()->getFriendCount(); ++i) {
        const friend_info* f = cache()->getFriendInfoByIndex(i);
        if (!f) continue;
        lines.push_back("friend " + std::to_string(f->userId) + " " + stateName(f->state) +
                        " unread " + std::to_string(files->FriendHasUpdateMessage(f->userId)));
    }
    return lines;
}
template <class T>
bool decodeSized(const uint8_t* body, size_t size, T& out) {
    return body && protocol::decodeBody(std::span(body, size), out);
}

}  // namespace

FriendSystemLogic* FriendSystemLogic::getInstance() {
    static FriendSystemLogic* instance = [] {
        auto* made = new FriendSystemLogic();  // lives for the process, like the connection
        BaseLogic::setFriendSystemHandler(made);
        return made;
    }();
    return instance;
}

FriendSystemLogic::FriendSystemLogic() {
    engine::registerStateProvider("friends", friendLines);
}

void FriendSystemLogic::reset() {
    listAsked_ = applyAsked_ = searchAsked_ = false;
    lastSearchKey_.clear();
    answering_.clear();
    recent_.clear();
}

bool FriendSystemLogic::requestFriendList() {
    if (!me()) return false;
    if (listAsked_ && nowMs() - lastFriendListMs_ <= kListThrottleMs &&
        cache()->getFriendCount() > 0)
        return false;
    sendBody(protocol::kCmdFriendList, protocol::FriendUserRequest{me()->userId});
    listAsked_ = true;
    lastFriendListMs_ = nowMs();
    return true;
}

bool FriendSystemLogic::requestApplyList() {
    if (!me()) return false;
    if (applyAsked_ && nowMs() - lastApplyListMs_ <= kListThrottleMs) return false;
    sendBody(protocol::kCmdApplyList, protocol::FriendUserRequest{me()->userId});
    applyAsked_ = true;
    lastApplyListMs_ = nowMs();
    return true;
}

bool FriendSystemLogic::requestSearchFriendList(std::string key) {
    if (!me()) return false;
    if (searchAsked_ && nowMs() - lastSearchMs_ < kSearchThrottleMs && key == lastSearchKey_)
        return false;
    sendBody(protocol::kCmdFriendSearch, protocol::FriendSearchRequest{me()->userId, key});
    searchAsked_ = true;
    lastSearchMs_ = nowMs();
    lastSearchKey_ = std::move(key);
    return true;
}

bool FriendSystemLogic::sendAddOperate(uint32_t targetId) {
    if (!me()) return false;
    sendBody(protocol::kCmdFriendAdd, protocol::FriendPairRequest{me()->userId, targetId});
    return true;
}

bool FriendSystemLogic::sendApplyReplyOperate(uint32_t applicantId, bool accept) {
    if (!me()) return false;
    protocol::FriendApplyAnswer answer;
    answer.userId = me()->userId;
    answer.applicantId = applicantId;
    answer.answer =
        accept ? protocol::FriendApplyAnswer::kAccept : protocol::FriendApplyAnswer::kRefuse;
    sendBody(protocol::kCmdFriendAnswer, answer);
    answering_.push_back(applicantId);
    return true;
}

bool FriendSystemLogic::sendDeleteOperate(uint32_t friendId) {
    if (!me()) return false;
    sendBody(protocol::kCmdFriendDelete, protocol::FriendPairRequest{me()->userId, friendId});
    return true;
}

bool FriendSystemLogic::sendChangeBeiZhu(std::string remark, uint32_t friendId) {
    if (!me()) return false;
    sendBody(protocol::kCmdFriendRemark,
             protocol::FriendRemarkRequest{me()->userId, friendId, std::move(remark)});
    return true;
}

bool FriendSystemLogic::sendInviteFriendGame(uint32_t friendId) {
    const protocol::_friend_desk_rsp* room =
        SaveSelectGameModule::getInstance()->getFriendRoomInfo();
    if (!me() || !room) return false;
    protocol::request_friend_play_game invite;
    invite.inviterId = me()->userId;
    invite.inviterName = me()->nickname;
    invite.inviteeId = friendId;
    invite.room[0] = static_cast<uint32_t>(room->roomId);
    invite.room[1] = static_cast<uint32_t>(room->deskId);
    invite.room[2] = room->ownerId;
    invite.roomCode = room->text;
    sendBody(protocol::kCmdFriendInvite, invite);
    return true;
}

bool FriendSystemLogic::replyInviteFriendGame(uint32_t answer, uint32_t inviterId) {
    cache()->deleteInviteMessageByID(inviterId);
    if (!me()) return false;
    protocol::FriendInviteAnswer reply;
    reply.userId = me()->userId;
    reply.nickname = me()->nickname;
    reply.inviterId = inviterId;
    reply.answer = answer;
    sendBody(protocol::kCmdFriendInviteAnswer, reply);
    return true;
}

bool FriendSystemLogic::sendChatMessage(const uint8_t* body, int length) {
    if (!body || length != static_cast<int>(protocol::FriendChatMessage::kBytes)) return false;
    sendToServer(protocol::kCmdFriendChat, std::span(body, static_cast<size_t>(length)));
    return true;
}

bool FriendSystemLogic::sendChatMessageRsp(const uint8_t* body, int length) {
    // Always the receipt's 24 bytes, whatever the caller holds.
    std::vector<uint8_t> receipt(protocol::FriendChatReceipt::kBytes, 0);
    if (body && length > 0)
        std::copy_n(body, std::min<size_t>(static_cast<size_t>(length), receipt.size()),
                    receipt.begin());
    sendToServer(protocol::kCmdFriendChatReceipt, receipt);
    return true;
}

bool FriendSystemLogic::sendChat(const protocol::FriendChatMessage& message) {
    const std::vector<uint8_t> bytes = protocol::encodeBody(message);
    return sendChatMessage(bytes.data(), static_cast<int>(bytes.size()));
}

bool FriendSystemLogic::sendReceipt(const protocol::FriendChatReceipt& receipt) {
    const std::vector<uint8_t> bytes = protocol::encodeBody(receipt);
    return sendChatMessageRsp(bytes.data(), static_cast<int>(bytes.size()));
}

void FriendSystemLogic::handleDeleteOneApplyToList(int index) {
    if (const friend_info* f = cache()->getApplyFriendByIndex(index))
        cache()->deleteOneApplyToList(f->userId);
}

void FriendSystemLogic::onSocketMessage(protocol::message_head* head, const uint8_t* body,
                                        int length) {
    const size_t size = length > static_cast<int>(protocol::kHeadBytes)
                            ? static_cast<size_t>(length) - protocol::kHeadBytes
                            : 0;
    FriendSystemCallBack* l = listener_;
    switch (head->command) {
        case protocol::kCmdFriendListReply:
        case protocol::kCmdApplyListReply:
        case protocol::kCmdFriendSearchReply:
            onList(head->command, body, size);
            break;
        case protocol::kCmdFriendAddDone:
        case protocol::kCmdFriendAddRefused:
            if (l) l->onAddOperateResultCallBack(head->command == protocol::kCmdFriendAddDone, "");
            break;
        case protocol::kCmdFriendApplied:
            onApplied(body, size);
            break;
        case protocol::kCmdFriendAnswerDone:
        case protocol::kCmdFriendAnswerFull:
            onAnswered(head->command == protocol::kCmdFriendAnswerDone);
            break;
        case protocol::kCmdFriendAdded: {
            friend_info f;
            if (!decodeSized(body, size, f) || isMe(f.userId)) break;
            cache()->addOneFriendToList(f);
            cache()->sortFriendList();
            break;
        }
        case protocol::kCmdFriendDeleteDone:
        case protocol::kCmdFriendDeleteRefused:
            if (l)
                l->onDeleteOperateResultCallBack(head->command == protocol::kCmdFriendDeleteDone,
                                                 "");
            break;
        case protocol::kCmdFriendRemoved:
            onRemoved(body, size);
            break;
        case protocol::kCmdFriendState:
            onState(body, size);
            break;
        case protocol::kCmdFriendInvite:
            onInvitation(body, size);
            break;
        case protocol::kCmdFriendInviteAnswer:
            onInvitationAnswer(body, size);
            break;
        case protocol::kCmdFriendInviteResult:
            onInvitationResult(body, size);
            break;
        case protocol::kCmdFriendRemarkDone:
            onRemark(body, size);
            break;
        case protocol::kCmdFriendRemarkRefused:
            if (l) l->onChangeBeiZhuResultCallBack(false, "");
            break;
        case protocol::kCmdFriendChat:
            onChat(body, size);
            break;
        case protocol::kCmdFriendChatReceipt:
        case protocol::kCmdFriendChatFailed:
            onReceipt(head->command == protocol::kCmdFriendChatReceipt, body, size);
            break;
        default:
            break;
    }
}

void FriendSystemLogic::onList(uint16_t cmd, const uint8_t* body, size_t size) {
    std::vector<friend_info> people;
    if (!body || !protocol::decodeList(std::span(body, size), people)) return;
    auto* c = cache();
    if (cmd == protocol::kCmdFriendListReply) {
        c->clearFriendList();
        for (const auto& f : people) {
            if (isMe(f.userId)) continue;
            c->addFriendList(f);
            // The avatar as "<id>.png" for the rows; the downloader checks the address.
            if (!f.avatar.empty()) DownPicture::getInstance()->downLoadAvatar(f.avatar, f.userId);
        }
        c->sortFriendList();
        if (listener_) listener_->onFriendListCallBack(true, "");
    } else if (cmd == protocol::kCmdApplyListReply) {
        c->clearApplyList();
        for (const auto& f : people)
            if (!isMe(f.userId)) c->addApplyFriendList(f);
        if (listener_) listener_->onApplyListCallBack(true, "");
    } else {
        c->clearSearchList();
        for (const auto& f : people)
            if (!isMe(f.userId)) c->addSearchFriendList(f);
        if (listener_) listener_->onSearchListCallBack(true, "");
    }
}

void FriendSystemLogic::onApplied(const uint8_t* body, size_t size) {
    friend_info applicant;
    if (!decodeSized(body, size, applicant) || isMe(applicant.userId) || applicant.userId == 0)
        return;
    cache()->addOneApplyToList(applicant);
}

void FriendSystemLogic::onAnswered(bool ok) {
    // The server answers in order: the oldest answer still open is this one.
    if (!answering_.empty()) {
        cache()->deleteOneApplyToList(answering_.front());
        answering_.pop_front();
    }
    if (listener_) listener_->onApplyReplyOperateResultCallBack(ok, "");
}

void FriendSystemLogic::onRemoved(const uint8_t* body, size_t size) {
    protocol::UserIdBody removed;
    if (!decodeSized(body, size, removed)) return;
    cache()->deleteOneFriendToList(removed.userId);
    FriendChatFileManager::getInstance()->deleteChatMessageByID(removed.userId);
    FriendChatFileManager::getInstance()->setFriendhasUpdate(removed.userId, false);
}

void FriendSystemLogic::onState(const uint8_t* body, size_t size) {
    protocol::_st_friend_state state;
    if (!decodeSized(body, size, state)) return;
    if (cache()->updateFriendState(&state)) cache()->sortFriendList();
}

void FriendSystemLogic::onInvitation(const uint8_t* body, size_t size) {
    protocol::request_friend_play_game invite;
    if (!decodeSized(body, size, invite)) return;
    // Only a friend's invitation, and only one meant for the user.
    if (!isMe(invite.inviteeId) || !cache()->checkFriendByID(invite.inviterId)) return;
    if (!cache()->saveInviteMessage(invite)) return;
    if (listener_) listener_->onInviteFriendMessageCallBack(true, "");
}

void FriendSystemLogic::onInvitationAnswer(const uint8_t* body, size_t size) {
    protocol::FriendInviteAnswer answer;
    if (!decodeSized(body, size, answer) || !listener_) return;
    if (answer.answer == 1) listener_->onInviteFriendResultCallBack(true, answer.nickname);
    if (answer.answer == 2) listener_->onInviteFriendResultCallBack(false, answer.nickname);
}

void FriendSystemLogic::onInvitationResult(const uint8_t* body, size_t size) {
    protocol::FriendInviteResult result;
    if (!decodeSized(body, size, result)) return;
    if (result.result == 0 && listener_)
        listener_->onReplyFriendResultCallBack(false, result.reason);
}

void FriendSystemLogic::onRemark(const uint8_t* body, size_t size) {
    protocol::FriendRemarkRequest changed;
    if (!decodeSized(body, size, changed)) return;
    cache()->changeBeiZhuByID(changed.remark, changed.friendId);
    if (listener_) listener_->onChangeBeiZhuResultCallBack(true, "");
}

bool FriendSystemLogic::seenBefore(uint32_t sender, uint32_t sequence) {
    const auto key = std::make_pair(sender, sequence);
    for (const auto& r : recent_)
        if (r == key) return true;
    recent_.push_back(key);
    if (recent_.size() > kRecentMessages) recent_.pop_front();
    return false;
}

void FriendSystemLogic::onChat(const uint8_t* body, size_t size) {
    protocol::FriendChatMessage m;
    if (!decodeSized(body, size, m) || !isMe(m.receiverId) || isMe(m.senderId)) return;
    const bool panelTakes = panel_ && panel_->chatFriendId() == m.senderId;
    const friend_info* sender = cache()->getFriendInfoByID(m.senderId);
    // A stranger's message is neither stored nor acknowledged.
    if (!panelTakes && !sender) return;
    protocol::FriendChatReceipt receipt;
    receipt.sequence = m.sequence;
    receipt.route1 = m.route1;
    receipt.route2 = m.route2;
    receipt.senderId = m.senderId;
    receipt.receiverId = m.receiverId;
    // A repetition of a message that came through already: acknowledged, not kept twice.
    if (seenBefore(m.senderId, m.sequence)) {
        sendReceipt(receipt);
        return;
    }
    if (panelTakes) {
        panel_->onChatRequestResultCallBack(body, static_cast<int>(size));
        return;
    }
    _friend_chat_message record;
    record.sequence = 0;
    record.direction = _friend_chat_message::kReceived;
    record.text = m.text;
    record.caption = FriendChatFileManager::caption(sender->nickname);
    auto* files = FriendChatFileManager::getInstance();
    files->saveFriendChatMessage(record, FriendChatFileManager::chatFileName(m.senderId));
    files->setFriendhasUpdate(m.senderId, true);
    sendReceipt(receipt);
}

void FriendSystemLogic::onReceipt(bool ok, const uint8_t* body, size_t size) {
    protocol::FriendChatReceipt r;
    if (!decodeSized(body, size, r) || !panel_) return;
    // Receipts name the message's sender (the user) and receiver (the friend).
    if (!isMe(r.senderId) || panel_->chatFriendId() != r.receiverId) return;
    panel_->onChatMessageResultCallBack(ok, body);
}
