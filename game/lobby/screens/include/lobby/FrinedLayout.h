#pragma once
// One person in a friend screen's list: a friend (mode 0), an application
// (1), a search result (2) or an invitation candidate (3). It shows the
// person's avatar, clipped name (and remark), title and, by mode, the state
// and unread count, the id, and the buttons of that mode. A button reports
// (mode, row tag, action) to the screen; the row tag is the person's id.
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/ui/Layout.h"
#include "protocol/Friends.h"

class FrinedLayout : public engine::ui::Layout {
  public:
    enum Mode { kFriend = 0, kApplication = 1, kSearchResult = 2, kInviteCandidate = 3 };
    enum Action { kAdd = 0, kAccept = 1, kRefuse = 2, kInvite = 3, kOpen = 4 };
    using ActionCallback = std::function<void(int mode, int tag, int action)>;

    static constexpr const char* kLayout = "FivaraFriendLayout.json";
    static constexpr int kUnreadShownUpTo = 99;

    static engine::RefPtr<FrinedLayout> create(const protocol::friend_info& person, int mode,
                                               ActionCallback callback);
    FrinedLayout();

    const protocol::friend_info& person() const { return person_; }
    int mode() const { return mode_; }
    // The name line: the clipped nickname, then the clipped remark in
    // parentheses when there is one (not for invitation candidates).
    static std::string nameLine(const protocol::friend_info& person, int mode);
    // The unread mark's words: the count, or "99+" from 100 on.
    static std::string unreadText(int count);
    // The default avatar of a person without an avatar file.
    static std::string defaultAvatar(uint8_t sex);

    // Redraws the unread mark (mode 0); the list calls it as messages come.
    void showUnread();
    // The add button becomes the "requested" mark (mode 2).
    void markRequested();

  private:
    void build(ActionCallback callback);
    void showAvatar();

    protocol::friend_info person_;
    int mode_ = kFriend;
    engine::ui::Widget* root_ = nullptr;
};
