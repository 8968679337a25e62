#pragma once
// The online match screen at a friend table: the public table's screen with
// the table's panel between games instead of the start button. The panel
// shows the table's code (copied or shared from there), both players' ready
// marks and the ready buttons; a game starts when the server has heard both
// players say they are ready, and after it the panel comes back.
//
// Main thread only.

#include <string>

#include "friends/FriendCallBacks.h"
#include "online/FivaraOnlinePlayScene.h"

namespace FivaraOnline {

class FivaraOnlinePlayFriendScene : public FivaraOnlinePlayScene {
  public:
    static constexpr const char* kName = "FivaraOnlinePlayFriendScene";
    static engine::RefPtr<FivaraOnlinePlayFriendScene> create();
    bool init() override;
};

class FivaraOnlinePlayFriendLayer : public FivaraOnlinePlayLayer, public FriendSystemCallBack {
  public:
    static constexpr const char* kName = "FivaraOnlinePlayFriendLayer";
    static constexpr const char* kPanelLayout = "FivaraFriendRoomInfo.json";
    static constexpr const char* kPanelName = "dl_roomInfo";
    // The invitation list, closed when the opponent sits down.
    static constexpr const char* kInviteListName = "FivaraFriendInviteLayer";
    // The friend-action statistic a share counts as.
    static constexpr const char* kShareStatistic = "yaoqing";

    static engine::RefPtr<FivaraOnlinePlayFriendLayer> create();
    ~FivaraOnlinePlayFriendLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // "btn_copy": the table's code to the clipboard.
    void copyRoomCode();
    // "btn_share": the invitation list (friends, QQ, WeChat).
    void shareRoom();
    // The table's code, from the friend table the hall stored.
    std::string roomCode() const;
    std::string shareText() const;
    bool isReady() const { return ready_; }
    bool isOpponentReady() const { return opponentReady_; }
    engine::ui::Widget* getRoomInfo() const { return panel_; }

    // Invitations (FivaraOnlinePlayFriendInvite.cpp): the invitee's answer
    // and a failed acceptance, as toasts.
    void onInviteFriendResultCallBack(bool accepted, const std::string& nickname) override;
    void onReplyFriendResultCallBack(bool ok, int reason) override;
    static constexpr int kInviteListZOrder = 999;

    void setSeatNo(int seat) override;
    void dealGameStart() override;
    void dealReComeGetGameInfo(CallReComeGameInfo* info) override;
    void dealUserPrepare(UserPrepare* prepare) override;
    void dealUserSit(int seat, player_info* player) override;
    void dealUserUp(int userId, int seat) override;

  protected:
    void afterGame(int action) override;

  private:
    void attachFriendSystem();
    void detachFriendSystem();
    void openInviteList();
    void showRoomInfo();
    void showOwnReady(bool ready);
    void showOpponentReady(bool ready);
    bool opponentSeated() const;

    engine::ui::Widget* panel_ = nullptr;
    bool ready_ = false;
    bool opponentReady_ = false;
};

}  // namespace FivaraOnline
