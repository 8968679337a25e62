#pragma once
// What a chat panel does, without drawing it: sending with the checks in
// order, delivery tracking with one repetition, receipts, received messages
// of the panel's friend, the friend's online state, and the history. The
// panel (FriendChatLayer) owns one while it is open and draws what the
// listener hears; the session registers itself as the friend system's
// chat listener and leaves when it goes.
//
// Every session takes its sequence numbers from one running count of the
// process, so a late receipt for an earlier panel never matches a message
// of this one; a receipt is matched on the friend and the sequence number,
// and a bubble is known by its sequence number, never by its place in the
// list. Time is the engine's clock.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "friends/FriendCallBacks.h"
#include "friends/FriendChatFileManager.h"

// What a chat panel is opened with.
struct _chat_info {
    uint32_t userId = 0;
    uint32_t friendId = 0;
    std::string userName;
    std::string friendName;
    std::string avatarPath;
    uint32_t route1 = 0;  // the friend's state details
    uint32_t route2 = 0;
    int32_t state = 0;  // the friend's online state at opening
};

enum class ChatSendResult { Sent, FriendOffline, NotFriend, Empty, TooLong, Forbidden, NotSent };

class FriendChatSessionListener {
  public:
    virtual ~FriendChatSessionListener() = default;
    // A new bubble at the end of the list (direction 1 sent, 2 received).
    virtual void onChatBubble(uint32_t bubble, uint32_t direction, const std::string& caption,
                              const std::string& text) {
        (void)bubble, (void)direction, (void)caption, (void)text;
    }
    // The message went again: the bubble shows its "sending" tag.
    virtual void onChatSending(uint32_t bubble) { (void)bubble; }
    // The receipt came: the tag goes.
    virtual void onChatDelivered(uint32_t bubble) { (void)bubble; }
    // Not delivered: the failed mark (and LN_Send_Fail).
    virtual void onChatFailed(uint32_t bubble) { (void)bubble; }
    // The friend's state as the panel now shows it (0 offline, 1 free, 2 in a game).
    virtual void onChatFriendState(int32_t state) { (void)state; }
};

class FriendChatSession : public FriendChatRequestCallBack {
  public:
    static constexpr size_t kMaxTextBytes = 100;
    // A message is due again when more than this many whole seconds passed.
    static constexpr int64_t kTimeoutSeconds = 3;
    static constexpr size_t kShownRecords = 21;

    // Registers itself, clears the friend's unread count and reads the history.
    FriendChatSession(const _chat_info& info, FriendChatSessionListener* listener);
    ~FriendChatSession() override;
    FriendChatSession(const FriendChatSession&) = delete;
    FriendChatSession& operator=(const FriendChatSession&) = delete;

    ChatSendResult send(const std::string& text);
    // Each frame: the friend's state, then the first due message.
    void update();

    const _chat_info& info() const { return info_; }
    int32_t shownState() const { return shown_; }
    size_t pending() const { return pending_.size(); }
    // The whole history as read at opening, and the records shown at first.
    const std::vector<_friend_chat_message>& history() const { return history_; }
    std::vector<_friend_chat_message> openingRecords() const;

    uint32_t chatFriendId() const override { return info_.friendId; }
    void onChatRequestResultCallBack(const uint8_t* body, int length) override;
    void onChatMessageResultCallBack(bool ok, const uint8_t* receipt) override;

  private:
    enum State { kAwaited = 1, kRepeated = 2, kReceived = 4, kReported = 5 };
    struct Pending {
        int64_t sentMs = 0;
        uint32_t sequence = 0;
        int state = kAwaited;
        std::string text;
    };
    static uint32_t nextSequence();
    bool sendMessage(uint32_t kind, const Pending& p);
    void store(uint32_t sequence, uint32_t direction, const std::string& text,
               const std::string& caption);
    Pending* find(uint32_t sequence);
    void watchState();

    _chat_info info_;
    FriendChatSessionListener* listener_;
    int32_t shown_;
    std::vector<Pending> pending_;
    std::vector<_friend_chat_message> history_;
};
