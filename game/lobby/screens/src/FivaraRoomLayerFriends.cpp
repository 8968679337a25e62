// The lobby's friend tables and invitations: the create/join panel, the
// popup of a received invitation, whose "yes" joins the inviter's table, and
// the wait while a join moves to the server of its table.
#include "engine/Director.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraFriendRoomLayer.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendInvitationLayer.h"

using namespace engine;

void FivaraRoomLayer::attachFriendSystem() {
    FriendSystemLogic* friends = FriendSystemLogic::getInstance();
    friends->setFriendSystemCallBack(this);
    // Invitations are kept only from friends: the list must be known.
    friends->requestFriendList();
}

void FivaraRoomLayer::openFriendRoom() {
    Node* parent = panelParent();
    if (parent->getChildByName(FivaraFriendRoomLayer::kName)) return;
    parent->addChild(FivaraFriendRoomLayer::createLayer(), kPanelZOrder,
                     FivaraFriendRoomLayer::kName);
}

void FivaraRoomLayer::onHallFriendRoomMovingCallBack() {
    // As for any connect; the join's answer, whatever it is, takes it away.
    FivaraLoadLayer::show(panelParent(), FivaraLoadLayer::kRequest);
}

void FivaraRoomLayer::onInviteFriendMessageCallBack(bool ok, const std::string&) {
    if (!ok) return;
    const request_friend_play_game* newest =
        SaveFriendSystemMoudle::getInstance()->getInviteLatestMessage();
    if (!newest) return;
    Node* parent = panelParent();
    // One popup per inviter: a repeated invitation is already on screen.
    if (FriendInvitationLayer::openFor(parent, newest->inviterId)) return;
    auto popup = FriendInvitationLayer::create();
    popup->setCallbackFunc(
        [this](Ref* sender, uint32_t inviterId) { inviteLayerCallBack(sender, inviterId); });
    parent->addChild(popup, FriendInvitationLayer::kZOrder, FriendInvitationLayer::kName);
}

void FivaraRoomLayer::inviteLayerCallBack(Ref*, uint32_t inviterId) {
    SaveFriendSystemMoudle* cache = SaveFriendSystemMoudle::getInstance();
    const request_friend_play_game* invite = cache->getInviteMessageByID(inviterId);
    if (!invite) return;  // answered or dropped meanwhile: nothing to join
    const std::string code = invite->roomCode;
    cache->deleteInviteMessageByID(inviterId);
    lobby::services().requestEnterFriendRoom(code);
}
