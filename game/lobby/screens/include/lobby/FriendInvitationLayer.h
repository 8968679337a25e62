#pragma once
// The popup of a received invitation into a friend's table: the newest
// stored invitation's inviter (avatar, name), a 15-second countdown, and
// exactly one answer: "yes" calls the callback with the inviter id; "no",
// the countdown running out and closing unanswered send the refusal.
//
// Main thread only.

#include <cstdint>
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class FriendInvitationLayer : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FriendInvitationLayer";
    static constexpr const char* kLayout = "FivaraInvitionLayer.json";
    static constexpr int kZOrder = 9999;
    static constexpr int kSeconds = 15;
    static constexpr const char* kAcceptStatistic = "jieshouyaoqing";

    using Callback = std::function<void(engine::Ref* sender, uint32_t inviterId)>;

    static engine::RefPtr<FriendInvitationLayer> create();
    FriendInvitationLayer();
    bool init() override;
    void onExit() override;
    void setCallbackFunc(Callback callback) { callback_ = std::move(callback); }

    void accept();
    void refuse();
    uint32_t inviterId() const { return inviterId_; }
    int secondsLeft() const { return secondsLeft_; }
    bool answered() const { return answered_; }
    // The popup open for that inviter among the parent's children, if any.
    static FriendInvitationLayer* openFor(engine::Node* parent, uint32_t inviterId);

  private:
    void tick(float dt);
    void sendRefusal();

    engine::ui::Widget* root_ = nullptr;
    Callback callback_;
    uint32_t inviterId_ = 0;
    int secondsLeft_ = kSeconds;
    bool answered_ = false;
};
