#include "lobby/LoginFlow.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/TextInput.h"
#include "engine/UserDefault.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/LobbyServices.h"
#include "text/GameText.h"

using namespace engine;

namespace lobby {

int storedLoginType() {
    return UserDefault::getInstance()->getIntegerForKey(kLoginTypeKey, kNeverLoggedIn);
}

void loginAfterConnect() {
    const int type = storedLoginType();
    if (type == kNeverLoggedIn) {
        Director::getInstance()->replaceScene(FivaraLoginScene::create());
    } else if (type == kGuestLogin) {
        services().requestLogin("", "", kGuestLogin);
    } else {
        services().requestLogin(UserDefault::getInstance()->getStringForKey(kUserNameKey, ""),
                                services().accountPassword(), type);
    }
}

void connectFailed(Node* overlayParent, LayerReturnCallback reconnect) {
    tavrin::common::showToast(getStrByLanguage(IDX_LN_Network_Anomaly, 0));
    FivaraLoadLayer::dismiss(overlayParent);
    if (!FivaraLoginFrame::isShowing()) FivaraLoginFrame::open(std::move(reconnect));
    // The room code, search and remark fields of the friend panels.
    TextInput::getInstance()->detach();
}

}  // namespace lobby
