#pragma once
// The friend list screen, opened from the lobby's friend button: three tabs,
// the friends (with their count, state and unread marks), the applications
// waiting for the user's answer, and the search by id or nickname with the
// user's own id to pass on. The rows' buttons add, accept, refuse and open
// the friend information panel. The lobby hands the friend system's answers
// on to the open screen (getListCallBack and the operate callbacks).
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "lobby/FrinedLayout.h"
#include "lobby/LobbyPanel.h"

namespace engine::ui {
class ListView;
}

class FriendListLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FriendListLayer";
    static constexpr const char* kLayout = "FivaraFriendListLayer.json";
    enum Tab { kFriendTab = 1, kApplyTab = 2, kSearchTab = 3 };
    static constexpr int kSearchKeyBytes = 18;
    static constexpr float kRowMargin = 20;
    static constexpr float kAnimationSeconds = 10;
    static constexpr float kAnimationDegrees = 7200;

    static engine::RefPtr<FriendListLayer> create();
    bool init() override;

    // Pressing a tab; the active one does nothing.
    void showTab(int tab);
    int currentTab() const { return tab_; }
    // A list answer: 1 friends, 2 applications, 3 search results.
    void getListCallBack(int list, bool ok);
    void addOperateCallBack(bool ok);
    void applyOperateCallBack(bool ok);
    void deleteOperateCallBack(bool ok);
    // What a row's button reports.
    void onRowAction(int mode, int tag, int action);
    void search(const std::string& key);

    // The rows as shown in a tab's list.
    std::vector<FrinedLayout*> rows(int tab) const;
    bool isWaiting() const;

  private:
    void update1s(float dt);
    void requestFriends();
    void showFriends();
    void showApplications();
    void showSearchResults();
    // Rebuilds a list from the records, each a row of that mode.
    void fillList(engine::ui::ListView* list, const std::vector<protocol::friend_info>& people,
                  int mode);
    engine::ui::ListView* listOf(int tab) const;
    void startAnimation();
    void stopAnimation();

    int tab_ = 0;
    uint32_t requestedRow_ = 0;  // the search row whose add went out
    std::vector<uint32_t> shownApplications_;
};
