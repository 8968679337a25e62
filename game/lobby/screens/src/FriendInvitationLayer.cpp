/*
 * Shows the latest cached game invitation with a countdown and lets it be answered once. Accepting
 * hands the inviter to callback_; pressing no, running out of time or leaving the scene unanswered
 * all end in sendRefusal(). The paths share answered_, which has to be set before the popup is
 * removed, because removal leads to onExit() and that refuses whatever is still open.
 */
#include "lobby/FriendInvitationLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendInviteLayer.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveUserInfoModule.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr uint32_t kRefuse = 2;
}  // namespace

RefPtr<FriendInvitationLayer> FriendInvitationLayer::create() {
    auto popup = makeRef<FriendInvitationLayer>();
    popup->init();
    return popup;
}

FriendInvitationLayer::FriendInvitationLayer() : LayerColor({0, 0, 0, 140}) {}

bool FriendInvitationLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    initToast();
    root_ = lobby::addLayout(this, kLayout);
    lobby::swallowTouches(this);
    const request_friend_play_game* invite =
        SaveFriendSystemMoudle::getInstance()->getInviteLatestMessage();
    // Without a cached invitation the popup still opens, but inviterId_ is not set here and the
    // name and picture stay as the layout has them.
    if (invite) {
        inviterId_ = invite->inviterId;
        lobby::setText(root_, "text_name", lobby::displayName(invite->inviterName));
        const std::string avatar = lobby::avatarFile(invite->inviterId);
        if (auto* picture = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_player"))
            picture->loadTexture(avatar.empty() ? FriendInviteLayer::kDefaultAvatar : avatar);
    }
    lobby::setText(root_, "text_shuoming", LN_Invite_Duel);
    lobby::setText(root_, "text_time", std::to_string(secondsLeft_) + "s");
    lobby::onRelease(root_, "btn_yes", [this] { accept(); });
    lobby::onRelease(root_, "btn_no", [this] { refuse(); });
    schedule([this](float dt) { tick(dt); }, 1.0f, "countdown");
    return true;
}

// Searches the direct children of the parent for an open popup from this inviter. One that is
// already answered is passed over, even if it is still attached.
FriendInvitationLayer* FriendInvitationLayer::openFor(Node* parent, uint32_t inviterId) {
    if (!parent) return nullptr;
    for (const RefPtr<Node>& child : parent->getChildren()) {
        auto* popup = dynamic_cast<FriendInvitationLayer*>(child.get());
        if (popup && !popup->answered_ && popup->inviterId_ == inviterId) return popup;
    }
    return nullptr;
}

void FriendInvitationLayer::tick(float) {
    if (answered_) return;
    --secondsLeft_;
    lobby::setText(root_, "text_time", std::to_string(std::max(secondsLeft_, 0)) + "s");
    // At one second left, the tick counts down to 0, shows "0s" and refuses in the same call.
    if (secondsLeft_ <= 0) refuse();
}

void FriendInvitationLayer::accept() {
    if (answered_) return;
    // Set before removeFromParent(), or onExit() would send a refusal for an invitation just
    // accepted.
    answered_ = true;
    SaveUserInfoModule::getInstance()->setHaoYouStatis(kAcceptStatistic);
    // Removal may drop the last reference to the popup, yet the callback still receives it
    // together with inviterId_; the guard keeps it alive until the end of the function.
    RefGuard keep(this);
    // A local copy is called, so the callback can replace callback_ without destroying the
    // function that is running.
    Callback callback = callback_;
    removeFromParent();
    if (callback) callback(this, inviterId_);
}

void FriendInvitationLayer::refuse() {
    if (answered_) return;
    // Goes before the removal: it marks the popup as answered, so onExit() does not send a second
    // refusal.
    sendRefusal();
    RefGuard keep(this);
    removeFromParent();
}

void FriendInvitationLayer::sendRefusal() {
    answered_ = true;
    unschedule("countdown");
    // Zero stands for no inviter, so there is nobody to reply to.
    if (inviterId_ != 0)
        FriendSystemLogic::getInstance()->replyInviteFriendGame(kRefuse, inviterId_);
}

void FriendInvitationLayer::onExit() {
    // Closed some other way (a new scene, say) while unanswered: a refusal.
    if (!answered_) sendRefusal();
    LayerColor::onExit();
}
