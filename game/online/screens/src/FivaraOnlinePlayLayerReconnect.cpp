// The match screen when the connection fails: log in again in the
// background, ask the server where the user was (0xC007), and rebuild the
// running game from its table state. The server keeps a dropped player's
// seat for a grace time with the clock stopped, so a quick return finds the
// game as it was.
#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/LoginFlow.h"
#include "lobby/LoginSettings.h"
#include "lobby/SaveUserInfoModule.h"
#include "online/FivaraOnlinePlayScene.h"
#include "online/LoginRequestBody.h"
#include "online/OnlineTableGeometry.h"

using namespace engine;

namespace FivaraOnline {

void FivaraOnlinePlayLayer::dealCallUserRelogin() {
    FivaraLoadLayer::dismiss(lobby::overlayParentOf(this));
    // The user was already asked whether to reconnect: the answer decides.
    if (!FivaraLoginFrame::isShowing()) startRelogin();
}

void FivaraOnlinePlayLayer::updateRelogin(float) {
    dealCallUserRelogin();
}

void FivaraOnlinePlayLayer::startRelogin() {
    if (getStoredLoginType() != kLoginNever) {
        FivaraLoadLayer::show(lobby::overlayParentOf(this), FivaraLoadLayer::kRequest);
    }
    logic_->LoginBeforeConnect(this);
}

void FivaraOnlinePlayLayer::onConnectSeverCallBack(bool connected) {
    if (!connected) {
        lobby::connectFailed(lobby::overlayParentOf(this), [this](Ref* sender, int action) {
            layerReturnCallBack(sender, action);
        });
        return;
    }
    loginAgain();
}

// The login goes through the table's own logic, so its reply (0xA003) comes
// back here as an accepted re-login.
void FivaraOnlinePlayLayer::loginAgain() {
    const int type = getStoredLoginType();
    if (type == kLoginNever) {
        logic_->setPlaySceneCallBack(nullptr);
        Director::getInstance()->replaceScene(FivaraLoginScene::create());
    } else if (type == kLoginGuest) {
        logic_->requestLogin("", "", kLoginGuest);
    } else {
        logic_->requestLogin(getStoredUserName(), accountPassword(), type);
    }
}

void FivaraOnlinePlayLayer::layerReturnCallBack(Ref*, int action) {
    switch (action) {
        case lobby::kReconnectNow:
            startRelogin();
            break;
        case lobby::kShowReconnectDialog:
            if (!FivaraLoginFrame::isShowing()) {
                FivaraLoginFrame::open(
                    [this](Ref* sender, int again) { layerReturnCallBack(sender, again); });
            }
            break;
        default:
            break;
    }
}

void FivaraOnlinePlayLayer::dealCallUserReloginResult(bool ok) {
    if (!ok) return;
    FivaraLoadLayer::dismiss(lobby::overlayParentOf(this));
    logic_->sendReComeGame();
}

void FivaraOnlinePlayLayer::refreshPlayers() {
    for (int seat = 0; seat <= 1; ++seat) {
        const player_info* cached = SaveUserInfoModule::getInstance()->getPlayerInfo(seat);
        if (!cached) continue;
        player_info player = *cached;
        loadUser(seat, &player);
    }
}

// Both players' places as during a game (the clock texts come with the
// running clock).
void FivaraOnlinePlayLayer::showSlotsForGame() {
    lobby::setShown(root_, "dl_opponent", true);
    for (int side = 0; side < 2; ++side) lobby::setShown(slot(side), "img_piece", true);
}

}  // namespace FivaraOnline
