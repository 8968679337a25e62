#pragma once
// The invitation list of a friend table: the online friends (free before in
// a game, then by points), each with an invite button under a 20-second
// cool-down per friend kept in the settings ("last_invite_<id>", the
// monotonic millisecond clock at the last invitation), rebuilt every second;
// and the QQ and WeChat share buttons.
//
// Rows are drawn here in a plain form of their own; they are meant to become
// the friend screens' rows (FrinedLayout in its invitation mode).
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "protocol/Friends.h"

class FriendInviteLayer : public engine::LayerColor {
  public:
    // The table screen closes it by this name when the opponent sits down.
    static constexpr const char* kName = "FivaraFriendInviteLayer";
    static constexpr const char* kLayout = "FivaraInviteLayer.json";
    static constexpr int kCoolDownSeconds = 20;
    static constexpr float kRebuildSeconds = 1.0f;
    static constexpr const char* kReadyPicture = "fivaraOnline_inviteLayer/btn_invite.png";
    static constexpr const char* kWaitingPicture = "fivaraOnline_inviteLayer/btn_invite1.png";
    static constexpr const char* kDefaultAvatar = "fivaraOnline_inviteLayer/img_player.png";

    static engine::RefPtr<FriendInviteLayer> create();
    FriendInviteLayer();
    bool init() override;

    // Whole seconds of cool-down left for a friend, from the stored clock:
    // 20 - (now - stored) / 1000, the difference taken on the 32-bit clock.
    // The button waits while this is between 0 and 20.
    static int secondsLeft(uint32_t nowMs, uint32_t storedMs);
    static std::string coolDownKey(uint32_t friendId);
    // The label of a waiting button, "（15s）".
    static std::string coolDownLabel(int seconds);

    void invite(uint32_t friendId);
    void rebuild();
    void share(int appId);
    // A touched row; the friend information panel opens here once it exists.
    void setOpenFriendInfo(std::function<void(const protocol::friend_info&)> open) {
        openFriendInfo_ = std::move(open);
    }
    engine::ui::Widget* getRoot() const { return root_; }

  private:
    engine::RefPtr<engine::ui::Widget> makeRow(const protocol::friend_info& f, int tag);

    engine::ui::Widget* root_ = nullptr;
    std::function<void(const protocol::friend_info&)> openFriendInfo_;
};
