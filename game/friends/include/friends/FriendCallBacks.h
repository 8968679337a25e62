#pragma once
// What the friend system tells its two listeners: the friend screens (the
// lobby, or the friend table's screen) and the one open chat panel. Every
// operation does nothing unless overridden. The text argument is empty
// unless said otherwise.
#include <cstdint>
#include <string>

class FriendSystemCallBack {
  public:
    virtual ~FriendSystemCallBack() = default;
    virtual void onFriendListCallBack(bool ok, const std::string& text) { (void)ok, (void)text; }
    virtual void onApplyListCallBack(bool ok, const std::string& text) { (void)ok, (void)text; }
    virtual void onSearchListCallBack(bool ok, const std::string& text) { (void)ok, (void)text; }
    // 0xBA41 true, 0xBA42 false.
    virtual void onAddOperateResultCallBack(bool ok, const std::string& text) {
        (void)ok, (void)text;
    }
    // 0xBA46 true, 0xBA47 false (the other side's list is full); the
    // answered application has left the cache either way.
    virtual void onApplyReplyOperateResultCallBack(bool ok, const std::string& text) {
        (void)ok, (void)text;
    }
    // 0xBA4B true, 0xBA4C false.
    virtual void onDeleteOperateResultCallBack(bool ok, const std::string& text) {
        (void)ok, (void)text;
    }
    // An invitation was stored (the newest is getInviteLatestMessage).
    virtual void onInviteFriendMessageCallBack(bool ok, const std::string& text) {
        (void)ok, (void)text;
    }
    virtual void onInviteFriendResultCallBack(bool accepted, const std::string& nickname) {
        (void)accepted, (void)nickname;
    }
    virtual void onReplyFriendResultCallBack(bool ok, int reason) { (void)ok, (void)reason; }
    virtual void onChangeBeiZhuResultCallBack(bool ok, const std::string& text) {
        (void)ok, (void)text;
    }
};

class FriendChatRequestCallBack {
  public:
    virtual ~FriendChatRequestCallBack() = default;
    // The friend whose messages this panel takes; messages of anyone else
    // are handled as if no panel were open.
    virtual uint32_t chatFriendId() const = 0;
    // A message of that friend arrived (a 224-byte 0xBA5A body), not seen before.
    virtual void onChatRequestResultCallBack(const uint8_t* body, int length) {
        (void)body, (void)length;
    }
    // A receipt (ok) or the server's failure report (not ok) about a message
    // to that friend (a 24-byte body).
    virtual void onChatMessageResultCallBack(bool ok, const uint8_t* receipt) {
        (void)ok, (void)receipt;
    }
};
