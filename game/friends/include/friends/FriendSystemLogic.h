#pragma once
// The friend system: sends the friend family's requests over the one game
// connection and turns every answer and push into updates of the cache
// (SaveFriendSystemMoudle), the chat histories (FriendChatFileManager) and
// calls on its two listeners. The first getInstance() makes it the
// connection's friend handler, so friend messages reach it from the lobby
// and the table alike. Replies that come while no listener is set only
// update the caches.
//
// Requests carry the logged-in user's id; without a login nothing is sent.
// Received messages are checked before use: a body shorter than its layout
// is dropped, a pushed application or a message from the user, an
// invitation from a non-friend or to someone else, a message to another
// user, are dropped.
//
// Main thread only.
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "friends/FriendCallBacks.h"
#include "net/SocketThread.h"
#include "protocol/Friends.h"

class FriendSystemLogic : public SocketMessageHandler {
  public:
    // Requests of a list or a search with the same key within this time
    // are not sent again.
    static constexpr int64_t kListThrottleMs = 15000;
    static constexpr int64_t kSearchThrottleMs = 15001;
    // Chat messages remembered to store a repeated one only once.
    static constexpr size_t kRecentMessages = 64;

    static FriendSystemLogic* getInstance();

    void setFriendSystemCallBack(FriendSystemCallBack* listener) { listener_ = listener; }
    FriendSystemCallBack* getFriendSystemCallBack() const { return listener_; }
    void setFriendChatRequestCallBack(FriendChatRequestCallBack* panel) { panel_ = panel; }
    FriendChatRequestCallBack* getFriendChatRequestCallBack() const { return panel_; }

    // 0xBA10; not sent within kListThrottleMs of the last one while the
    // cached list is not empty. True when sent.
    bool requestFriendList();
    // 0xBA20; not sent within kListThrottleMs of the last one.
    bool requestApplyList();
    // 0xBA30; not sent within kSearchThrottleMs of the last search for the same key.
    bool requestSearchFriendList(std::string key);
    bool sendAddOperate(uint32_t targetId);
    // Remembers the applicant, so the answer removes the right application.
    bool sendApplyReplyOperate(uint32_t applicantId, bool accept);
    bool sendDeleteOperate(uint32_t friendId);
    bool sendChangeBeiZhu(std::string remark, uint32_t friendId);
    // 0xBA50 into the user's cached friend table; false without one.
    bool sendInviteFriendGame(uint32_t friendId);
    // Forgets the inviter's stored invitation, then sends 0xBA51.
    bool replyInviteFriendGame(uint32_t answer, uint32_t inviterId);
    // 0xBA5A of exactly 224 bytes / 0xBA5C of 24 bytes.
    bool sendChatMessage(const uint8_t* body, int length);
    bool sendChatMessageRsp(const uint8_t* body, int length);
    bool sendChat(const protocol::FriendChatMessage& message);
    bool sendReceipt(const protocol::FriendChatReceipt& receipt);
    // Removes the application at that position of the cache.
    void handleDeleteOneApplyToList(int index);

    void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) override;

    // For a change of account (and tests): no throttle, nothing remembered.
    void reset();

  private:
    FriendSystemLogic();
    void onList(uint16_t cmd, const uint8_t* body, size_t size);
    void onApplied(const uint8_t* body, size_t size);
    void onAnswered(bool ok);
    void onRemoved(const uint8_t* body, size_t size);
    void onState(const uint8_t* body, size_t size);
    void onInvitation(const uint8_t* body, size_t size);
    void onInvitationAnswer(const uint8_t* body, size_t size);
    void onInvitationResult(const uint8_t* body, size_t size);
    void onRemark(const uint8_t* body, size_t size);
    void onChat(const uint8_t* body, size_t size);
    void onReceipt(bool ok, const uint8_t* body, size_t size);
    // True when this message of this sender was seen already; remembers it.
    bool seenBefore(uint32_t sender, uint32_t sequence);

    FriendSystemCallBack* listener_ = nullptr;
    FriendChatRequestCallBack* panel_ = nullptr;
    int64_t lastFriendListMs_ = 0;
    int64_t lastApplyListMs_ = 0;
    int64_t lastSearchMs_ = 0;
    bool listAsked_ = false, applyAsked_ = false, searchAsked_ = false;
    std::string lastSearchKey_;
    std::deque<uint32_t> answering_;                    // applicants answered, oldest first
    std::deque<std::pair<uint32_t, uint32_t>> recent_;  // (sender, sequence)
};
