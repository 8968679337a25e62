/*
 * Shows a panel over the screen for pasting an invitation into a chat app. create runs init, which
 * loads the layout, blocks touches to what lies beneath and wires the buttons. One button copies
 * the text and opens the app chosen by the id, the other just removes the panel.
 */
#include "lobby/FriendShareLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "lobby/LobbyWidgets.h"
#include "text/TextTables.h"

using namespace engine;

RefPtr<FriendShareLayer> FriendShareLayer::create(int appId, std::string text,
                                                  std::string payload) {
    auto panel = makeRef<FriendShareLayer>(appId, std::move(text), std::move(payload));
    panel->init();
    return panel;
}

FriendShareLayer::FriendShareLayer(int appId, std::string text, std::string payload)
    : LayerColor({40, 40, 40, 200}),
      appId_(appId),
      text_(std::move(text)),
      payload_(std::move(payload)) {}

std::string FriendShareLayer::appName(int appId) {
    // Any id other than kQQ counts as weixin.
    return appId == kQQ ? "qq" : "weixin";
}

bool FriendShareLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    initToast();
    root_ = lobby::addLayout(this, kLayout);
    lobby::swallowTouches(this);
    lobby::setText(root_, "label_share", LN_Share_Title);
    lobby::setText(root_, "Label_nosharing", LN_Not_Share);
    lobby::setText(root_, "Label_paste", LN_Share_Paste);
    lobby::onRelease(root_, "btn_paste", [this] { copyAndOpen(); });
    lobby::onRelease(root_, "btn_noSharing", [this] { removeFromParent(); });
    return true;
}

void FriendShareLayer::copyAndOpen() {
    copyMsgToClipboard(text_);
    const std::string app = appName(appId_);
    // The text is on the clipboard by now, so without the app the panel stays open and a toast
    // tells the player to paste.
    if (!PUB_IsInstallApp(app)) {
        tavrin::common::showToast(LN_Share_Paste);
        return;
    }
    PUB_OpenApp(app);
    removeFromParent();
}
