/*
 * Takes the player from the hub into the online lobby. startOnlineFromHub shows the loading layer,
 * registers the hub listener and connects; once connected, the stored login type selects the login
 * screen, a guest login or an account login. A successful login opens the room scene.
 * leaveOnlineFromHub undoes the registration, and connectFailed offers a way to reconnect.
 */
#include "lobby/LoginFlow.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/TextInput.h"
#include "engine/UserDefault.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraLoginScene.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyServices.h"
#include "lobby/LoginSettings.h"
#include "lobby/SaveSelectGameModule.h"
#include "text/GameText.h"

using namespace engine;

namespace lobby {

inline constexpr int kThisGame = 3;

namespace {
// Below zero the platform decides; 0 hides the button and any other value shows it.
int g_showLoginButton = -1;

// Hears the hub's connect and login; the lobby or the login screen takes
// over as listener once it opens.
class HubListener final : public LobbyListener {
  public:
    void onConnectSeverCallBack(bool connected) override {
        Node* scene = Director::getInstance()->getRunningScene();
        if (!connected) {
            PUB_SetGlobelIntent("");  // it cannot be followed now
            FivaraLoadLayer::dismiss(scene);
            tavrin::common::showToast(getStrByLanguage(IDX_LN_Network_Anomaly, 0));
            return;
        }
        // Without external accounts every login is a guest's.
        if (!showLoginButton()) storeLoginType(kLoginGuest);
        // Reads the stored login type, so the guest type has to be stored before this call.
        loginAfterConnect();
    }
    void onHallLoginCallback(bool ok, const std::string&) override {
        FivaraLoadLayer::dismiss(Director::getInstance()->getRunningScene());
        // After a failed login the current scene stays, with the loading layer gone.
        if (ok) Director::getInstance()->replaceScene(FivaraRoomScene::create());
    }
};
}  // namespace

bool showLoginButton() {
    return g_showLoginButton < 0 ? PUB_ShowLoginBtn() : g_showLoginButton != 0;
}

void setShowLoginButtonForTesting(int shown) {
    g_showLoginButton = shown;
}

void loginAfterConnect() {
    const int type = getStoredLoginType();
    // With this type no login is sent; the player goes to the login screen instead.
    if (type == kLoginNever) {
        Director::getInstance()->replaceScene(FivaraLoginScene::create());
    } else if (type == kLoginGuest) {
        services().requestLogin("", "", kLoginGuest);
    } else {
        services().requestLogin(getStoredUserName(), services().accountPassword(), type);
    }
}

static HubListener& hubListener() {
    // Being static, it outlives the scenes, and its fixed address lets leaveOnlineFromHub
    // recognise it.
    static HubListener hub;
    return hub;
}

void startOnlineFromHub(Node* hubParent) {
    HubListener& hub = hubListener();
    FivaraLoadLayer::show(hubParent, FivaraLoadLayer::kRequest);
    SaveSelectGameModule::getInstance()->setCurrentGame(kThisGame);
    // Must come before connect, whose result is reported through the listener.
    services().setListener(&hub);
    services().connect();
}

void leaveOnlineFromHub() {
    // If another screen has taken over as listener, it is left in place; clearing it would cut
    // that screen off from its results.
    if (services().getListener() == &hubListener()) services().setListener(nullptr);
}

void connectFailed(Node* overlayParent, LayerReturnCallback reconnect) {
    tavrin::common::showToast(getStrByLanguage(IDX_LN_Network_Anomaly, 0));
    FivaraLoadLayer::dismiss(overlayParent);
    // While a login frame is showing no second one is opened, and the new reconnect callback is
    // dropped.
    if (!FivaraLoginFrame::isShowing()) FivaraLoginFrame::open(std::move(reconnect));
    // The room code, search and remark fields of the friend panels.
    TextInput::getInstance()->detach();
}

}  // namespace lobby
