#pragma once
// The lobby: the user's name, title, points and gold; the public rooms (three
// at most) with their head counts and entry rules; the friend-room entry; the
// buttons for friends, settings, help, the store and the player's record.
// It keeps the session alive across network loss (the reconnect dialog and
// automatic re-login) and follows a friend-room launch intent.
//
// Main thread only.

#include <array>
#include <optional>
#include <string>

#include "app/CBaseScene.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "friends/FriendCallBacks.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"

class FriendListLayer;

class FivaraRoomScene : public CBaseScene {
  public:
    static constexpr const char* kName = "FivaraRoomScene";
    static engine::RefPtr<FivaraRoomScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
};

class FivaraRoomLayer : public engine::Layer,
                        public lobby::LobbyListener,
                        public FriendSystemCallBack {
  public:
    static constexpr const char* kName = "FivaraRoomLayer";
    static constexpr const char* kLayout = "FivaraRoomLayer.json";
    static constexpr int kPanelZOrder = 999;
    static constexpr int kRoomPanels = 3;
    static constexpr const char* kRoomPanelNames[kRoomPanels] = {"dl_primary", "dl_common",
                                                                 "dl_advanced"};
    static constexpr float kPanelScale = 0.85f;
    static constexpr float kDataDelay = 0.1f;
    static constexpr const char* kIntentMarker = ",roomid:'";
    static constexpr const char* kVideoReward = "获得1个元宝";

    static engine::RefPtr<FivaraRoomLayer> create();
    ~FivaraRoomLayer() override;
    bool init() override;
    void onEnter() override;

    // The store's prices, the user's props, the room list (and, once there,
    // the friend lists) behind a loading overlay.
    void requestLobbyData();
    // The client's own checks, then the hall request; false when refused.
    bool requestEnterRoom(int32_t roomId);
    void startRelogin();
    void layerReturnCallBack(engine::Ref* sender, int action);
    void checkLaunchIntent();
    void setPersonInfo();
    void updateGold(float dt);
    void updateImage(float dt);
    void onBackKey();

    void onConnectSeverCallBack(bool connected) override;
    void onHallLoginCallback(bool ok, const std::string& text) override;
    void onHallGetRoomCallback(bool ok, const std::string& text) override;
    void onHallEnterRoomCallback(bool ok, const std::string& text) override;
    void onHallReComeEnterRoomCallback(bool ok, const std::string& text) override;
    void onStoreCallback(bool ok, const std::string& text) override;
    void onHallCallUserReLoginCallback(bool ok, const std::string& text) override;
    void onHallGetGamesInfoCallBack(bool ok, const std::string& text) override;
    void onHallCreateFriendRoomCallBack(bool ok, const std::string& text) override;
    void onHallEnterFriendRoomCallBack(bool ok, char reason) override;
    void onHallChangeNickNameCallBack(bool ok, const std::string& text) override;

    // The friend system's answers, handed on to the open friend screen.
    void onFriendListCallBack(bool ok, const std::string& text) override;
    void onApplyListCallBack(bool ok, const std::string& text) override;
    void onSearchListCallBack(bool ok, const std::string& text) override;
    void onAddOperateResultCallBack(bool ok, const std::string& text) override;
    void onApplyReplyOperateResultCallBack(bool ok, const std::string& text) override;
    void onDeleteOperateResultCallBack(bool ok, const std::string& text) override;
    void onChangeBeiZhuResultCallBack(bool ok, const std::string& text) override;
    void openFriendList();
    // Friend tables and invitations (FivaraRoomLayerFriends.cpp).
    void openFriendRoom();
    void attachFriendSystem();
    // A popup's "yes": join the table of that inviter's stored invitation
    // and forget the invitation; nothing when it is no longer stored.
    void inviteLayerCallBack(engine::Ref* sender, uint32_t inviterId);
    void onInviteFriendMessageCallBack(bool ok, const std::string& text) override;
    // A join by code moves to its table's server: the loading overlay until
    // the join's answer.
    void onHallFriendRoomMovingCallBack() override;

    // The room panel i shows, if any.
    const protocol::room_info* roomOfPanel(int i) const;
    engine::ui::Widget* getRoot() const { return root_; }

  private:
    void initUI();
    void bindRoomPanel(int i);
    void showRoomList();
    void showTip(const std::string& text);
    void leaveForGame();
    void leaveForHub(bool logout);
    void leaveFriendSystem();
    FriendListLayer* friendList();
    void playVideo();
    engine::Node* panelParent() { return lobby::overlayParentOf(this); }

    engine::ui::Widget* root_ = nullptr;
    std::array<std::optional<protocol::room_info>, kRoomPanels> panelRooms_;
    int touchedPanel_ = -1;
    bool infoShown_ = false;
    // Back to a running game once the room list is here: the table needs
    // the room as a whole to ask for the next game.
    bool returnAfterRoomList_ = false;
};

namespace lobby {
// The name as the lobby panels show it.
std::string displayName(const std::string& nickname);
// The avatar file of a user in the writable directory, "" while there is none.
std::string avatarFile(uint32_t userId);
}  // namespace lobby
