#pragma once
// The private chat with one friend: the friend's name, state and avatar in
// the header, the history as bubbles (the last records at first, older and
// newer ones paged in as the list is scrolled to its ends), the input with
// the send button, the delivery marks of sent messages and the notice that
// the friend went offline. What it does is the friend system's chat
// session; this panel draws what the session tells it.
//
// Main thread only.

#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "friends/FriendChatSession.h"

namespace engine::ui {
class ListView;
}
class FriendChatNode;

class FriendChatLayer : public engine::LayerColor, public FriendChatSessionListener {
  public:
    static constexpr const char* kName = "FriendChatLayer";
    static constexpr const char* kLayout = "FriendChatLayer.json";
    static constexpr const char* kNoticeName = "dl_offlineNotice";
    // Paging: more than this many bubbles shown before the list pages, and
    // this many records per page.
    static constexpr size_t kPagingFrom = 13;
    static constexpr size_t kPageRecords = 7;

    static engine::RefPtr<FriendChatLayer> create(const _chat_info& info);
    FriendChatLayer();
    ~FriendChatLayer() override;
    bool init() override;
    void update(float dt) override;

    // The send button.
    void send();
    // The lobby's back key: the keyboard goes and the list shows its end.
    void lowerList();
    // The list reached its top (older records) or its bottom (newer ones).
    void pageOlder();
    void pageNewer();

    FriendChatSession* session() const { return session_.get(); }
    engine::ui::Widget* getRoot() const { return root_; }
    engine::ui::ListView* list() const { return list_; }
    // The bubbles shown, top to bottom, and the records they are of.
    std::vector<FriendChatNode*> bubbles() const;
    size_t firstShownRecord() const { return begin_; }
    size_t recordCount() const { return entries_.size(); }
    bool offlineNoticeShown() const;

    void onChatBubble(uint32_t bubble, uint32_t direction, const std::string& caption,
                      const std::string& text) override;
    void onChatSending(uint32_t bubble) override;
    void onChatDelivered(uint32_t bubble) override;
    void onChatFailed(uint32_t bubble) override;
    void onChatFriendState(int32_t state) override;

  private:
    enum Mark { kNoMark = 0, kSending = 1, kFailed = 2 };
    struct Entry {
        _friend_chat_message record;
        int mark = kNoMark;
    };
    void initHeader();
    void showState(int32_t state);
    engine::RefPtr<FriendChatNode> makeBubble(const Entry& entry) const;
    void showWindow(size_t begin, size_t end);
    size_t bubbleCount() const;
    void setMark(uint32_t bubble, int mark);
    void showNotice(bool shown);

    _chat_info info_;
    std::unique_ptr<FriendChatSession> session_;
    engine::ui::Widget* root_ = nullptr;
    engine::ui::ListView* list_ = nullptr;
    std::vector<Entry> entries_;
    size_t begin_ = 0, end_ = 0;  // the records shown
    bool paging_ = false;
};
