// The friend table's invitations: the invitation list opened from the
// table's panel, and the answers the inviter hears, as toasts.
#include "bridge/PlatformBridge.h"
#include "friends/FriendSystemLogic.h"
#include "lobby/FriendInviteLayer.h"
#include "lobby/LobbyWidgets.h"
#include "online/FivaraOnlinePlayFriendScene.h"
#include "text/TextTables.h"

using namespace engine;

namespace FivaraOnline {

// The layer hands itself over as the one listener for friend answers; onEnter calls this, and
// detachFriendSystem has to take it back before the layer goes.
void FivaraOnlinePlayFriendLayer::attachFriendSystem() {
    FriendSystemLogic::getInstance()->setFriendSystemCallBack(this);
}

void FivaraOnlinePlayFriendLayer::detachFriendSystem() {
    FriendSystemLogic* friends = FriendSystemLogic::getInstance();
    // Both onExit and the destructor come here, so a second call must do no harm. Comparing with
    // this also leaves alone a listener that has registered since.
    if (friends->getFriendSystemCallBack() == this) friends->setFriendSystemCallBack(nullptr);
}

void FivaraOnlinePlayFriendLayer::openInviteList() {
    Node* parent = lobby::overlayParentOf(this);
    // The name doubles as the lock: a second press finds the open list and adds nothing.
    // dealUserSit removes the list by the same name.
    if (parent->getChildByName(kInviteListName)) return;
    parent->addChild(FriendInviteLayer::create(), kInviteListZOrder, kInviteListName);
}

void FivaraOnlinePlayFriendLayer::onInviteFriendResultCallBack(bool accepted,
                                                               const std::string& nickname) {
    initToast();
    tavrin::common::showToast(nickname + (accepted ? LN_Accept_Invite : LN_Refuse_Invite));
}

void FivaraOnlinePlayFriendLayer::onReplyFriendResultCallBack(bool ok, int reason) {
    // A successful reply is silent, and so is a failure whose reason is neither 1 nor 2.
    if (ok) return;
    initToast();
    if (reason == 1) tavrin::common::showToast(LN_Room_Full);
    if (reason == 2) tavrin::common::showToast(LN_Room_Cancelled);
}

}  // namespace FivaraOnline
