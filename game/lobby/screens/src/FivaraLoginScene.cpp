/*
 * Logs the user in as a guest or through an external account, then leads on to the room screen.
 * The layer makes itself the session's listener, and each login path records its choice in type_
 * and profile_ before the request goes out. onHallLoginCallback() reads both when the answer
 * comes, to store the login and complete a new account. Both login paths are closed until
 * accepted_ is true.
 */
#include "lobby/FivaraLoginScene.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "lobby/DownPicture.h"
#include "lobby/FivaraAgreementScene.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/LoginFlow.h"
#include "lobby/LoginSettings.h"
#include "match/BaseModelLayer.h"
#include "match/CFivaraGobangScene.h"
#include "text/GameText.h"

using namespace engine;

namespace {
// While this is empty, the platform's own login is used; setting an empty function brings that
// back.
FivaraLoginLayer::SocialLogin g_socialLogin;
void socialLogin(int platform,
                 std::function<void(const std::map<std::string, std::string>&)> done) {
    if (g_socialLogin) {
        g_socialLogin(platform, std::move(done));
    } else {
        tavrin::common::socialLogin(platform, std::move(done));
    }
}

// A missing key reads as empty text, so a result without "ret" counts as failed and one without
// "openid" is ignored.
std::string valueOf(const std::map<std::string, std::string>& result, const char* key) {
    auto it = result.find(key);
    return it == result.end() ? "" : it->second;
}
}  // namespace

RefPtr<FivaraLoginScene> FivaraLoginScene::create() {
    auto scene = makeRef<FivaraLoginScene>();
    scene->init();
    return scene;
}

bool FivaraLoginScene::init() {
    CBaseScene::init();
    setName(kName);
    addChild(FivaraLoginLayer::create());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void FivaraLoginScene::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back || code == KeyCode::Backspace) FivaraLoginLayer::backToHub();
}

void FivaraLoginLayer::setSocialLoginForTesting(SocialLogin login) {
    g_socialLogin = std::move(login);
}

void FivaraLoginLayer::setShowLoginButtonForTesting(int shown) {
    lobby::setShowLoginButtonForTesting(shown);
}

RefPtr<FivaraLoginLayer> FivaraLoginLayer::create() {
    auto layer = makeRef<FivaraLoginLayer>();
    layer->init();
    return layer;
}

// Another screen may have taken the listener slot by now, and clearing it blindly would cut that
// screen off. A pending external login holds a reference to this layer, so this can run well after
// the screen has gone.
FivaraLoginLayer::~FivaraLoginLayer() {
    if (lobby::services().getListener() == this) lobby::services().setListener(nullptr);
}

bool FivaraLoginLayer::init() {
    setName(kName);
    lobby::services().setListener(this);
    root_ = lobby::addLayout(this, kLayout);
    addScreenBackground(this, "fivaraOnline_loginLayer/img_bg.png");

    ui::Widget* qq = lobby::onRelease(root_, "btn_qq", [this] { externalLogin(kQQ); });
    lobby::onRelease(root_, "btn_youke", [this] { guestLogin(); });
    lobby::onRelease(root_, "btn_return", [] { backToHub(); });
    lobby::onRelease(root_, "btn_box", [this] { toggleAgreement(); });
    lobby::onRelease(root_, "btn_xieyi",
                     [] { Director::getInstance()->pushScene(FivaraAgreementScene::create()); });

    // A user whose stored login is an external account is not offered the guest login, and the
    // remaining button moves to (360, 640).
    if (getStoredLoginType() >= kQQ) {
        lobby::setShown(root_, "btn_youke", false);
        if (qq) qq->setPosition({360, 640});
    }
    if (!lobby::showLoginButton()) {
        lobby::setShown(root_, "dl_xieyi", false);
        if (qq) qq->setVisible(false);
        // With the agreement row hidden the user has no box to tick, so acceptance is set here;
        // otherwise guestLogin() would refuse every time. It must precede the setShown below,
        // which copies the flag to the tick.
        accepted_ = true;
    }
    lobby::setShown(root_, "img_selected", accepted_);
    return true;
}

void FivaraLoginLayer::backToHub() {
    PUB_SetGlobelIntent("");
    Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
}

void FivaraLoginLayer::toggleAgreement() {
    accepted_ = !accepted_;
    lobby::setShown(root_, "img_selected", accepted_);
}

void FivaraLoginLayer::guestLogin() {
    if (!accepted_) {
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Check_User_Agreement, 0));
        return;
    }
    type_ = kGuest;
    // An earlier external attempt may have left its account and avatar here, and
    // onHallLoginCallback() would store them for the guest.
    profile_ = {};
    lobby::services().requestLogin("", "", kGuest);
}

void FivaraLoginLayer::externalLogin(int type) {
    if (!accepted_) {
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Check_User_Agreement, 0));
        return;
    }
    type_ = type;
    // The answer may come after this screen has gone: it is followed only
    // while the screen still stands.
    RefPtr<FivaraLoginLayer> self(this);
    socialLogin(kQQPlatform, [self, type](const std::map<std::string, std::string>& result) {
        if (self->isRunning()) self->onSocialLogin(type, result);
    });
}

// Turns the platform's answer into a profile and a login request. A failed answer, a missing id or
// an account that does not fit ends quietly, leaving the screen ready for another try.
void FivaraLoginLayer::onSocialLogin(int type, const std::map<std::string, std::string>& result) {
    if (valueOf(result, "ret") != "0") return;
    const std::string openId = valueOf(result, "openid");
    if (openId.empty()) return;
    profile_ = {};
    // Every field is cut to its width on the wire; the account must fit whole.
    profile_.account = externalAccountName(type, openId);
    if (profile_.account.empty()) return;
    // Only this exact word gives 1; another value or a missing one gives 0.
    profile_.sex = valueOf(result, "gender") == "男" ? 1 : 0;
    profile_.nickname = valueOf(result, "nickname");
    profile_.avatarUrl = valueOf(result, "figureurl_qq_1");
    profile_.province = valueOf(result, "province");
    profile_.city = valueOf(result, "city");
    lobby::services().requestLogin(profile_.account, lobby::services().accountPassword(), type);
}

// Success needs both the flag and a cached reply, since the user id and the profile mark are read
// from that reply.
void FivaraLoginLayer::onHallLoginCallback(bool ok, const std::string&) {
    lobby::LobbyServices& session = lobby::services();
    const protocol::user_back* reply = session.loginReply();
    if (!ok || !reply) {
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Failed_Login, 0));
        return;
    }
    tavrin::common::showToast(getStrByLanguage(IDX_LN_Succeed_Login, 0));
    // The id is known only from the reply, and must be in the profile before sendProfile() sends
    // it.
    profile_.userId = reply->userId;
    if (type_ != kGuest && reply->profilePresent == 0) {
        session.sendProfile(profile_);
        // The cached reply came before the profile was sent and lacks its name and sex. Patching a
        // copy back in lets later readers of loginReply() see them without a new login.
        protocol::user_back updated = *reply;
        updated.nickname = profile_.nickname;
        updated.sex = profile_.sex;
        session.setLoginReply(updated);
    }
    // This is the type init() reads the next time the login screen opens, to decide whether to
    // show the guest button.
    storeLoginType(type_);
    // A guest's account is empty, so a guest login leaves the stored name as it was.
    if (!profile_.account.empty()) storeUserName(profile_.account);
    if (!profile_.avatarUrl.empty())
        DownPicture::getInstance()->downLoadAvatar(profile_.avatarUrl, reply->userId);
    Director::getInstance()->replaceScene(FivaraRoomScene::create());
}
