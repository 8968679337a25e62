// The login screen: guest login, the agreement, the external-account path
// with a social-login answer put in by the test, and the way back.
#include "LobbyScreens.h"
#include "bridge/PlatformBridge.h"
#include "match/CFivaraGobangScene.h"
#include "text/GameText.h"

using namespace screentest;

namespace {

class LoginScreen : public LobbyScreenTest {};

// The failure is staged before the success, so the stored login type can be seen untouched at -1
// and then set to 0.
TEST_F(LoginScreen, OnTheDesktopOnlyTheGuestButtonShowsAndAGuestLoginReachesTheLobby) {
    openLogin();
    EXPECT_TRUE(shown(loginLayer(), "btn_youke"));
    EXPECT_FALSE(shown(loginLayer(), "btn_qq"));
    EXPECT_FALSE(shown(loginLayer(), "dl_xieyi"));
    tapIn(loginLayer(), "btn_youke");
    // A guest has neither account name nor password, so the line ends in two spaces where an
    // external login has both.
    EXPECT_TRUE(wasSent("login 0  "));
    // The waiting screen is the listener. After the change of scene it must be the lobby layer, or
    // answers would go to the screen that was left.
    EXPECT_EQ(fake.listener(), loginLayer());

    loginLayer()->onHallLoginCallback(false, "");
    frame();
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Failed_Login, 0));
    EXPECT_EQ(sceneName(), FivaraLoginScene::kName);
    EXPECT_EQ(settings()->getIntegerForKey("LoginType", -1), -1) << "a failed login stores nothing";

    // The callback carries only a result and a text, so the user has to be in the fake before
    // success is reported.
    fake.giveUser(7, "棋手7", 0, 0);
    loginLayer()->onHallLoginCallback(true, "");
    frame();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);
    EXPECT_EQ(settings()->getIntegerForKey("LoginType", -1), 0);
    // No name is stored for a guest: the default passed in comes back.
    EXPECT_EQ(settings()->getStringForKey("User_name", "none"), "none");
    EXPECT_EQ(fake.listener(), lobbyLayer());
}

TEST_F(LoginScreen, TheAgreementMustBeTickedAndTheExternalAccountSendsItsProfileOnce) {
    FivaraLoginLayer::setShowLoginButtonForTesting(1);
    std::map<std::string, std::string> answer = {
        {"ret", "0"},         {"openid", "ABCDEF"},
        {"nickname", "小明"}, {"figureurl_qq_1", "http://127.0.0.1/a.png"},
        {"province", "广东"}, {"city", "深圳"},
        {"gender", "男"}};
    int asked = 0;
    // The answer is captured by reference, so changing "ret" later changes what the next tap
    // receives. It is handed over inside the request itself, so the result can be checked right
    // after the tap.
    FivaraLoginLayer::setSocialLoginForTesting([&](int platform, auto done) {
        EXPECT_EQ(platform, FivaraLoginLayer::kQQPlatform);
        ++asked;
        done(answer);
    });
    openLogin();
    ASSERT_TRUE(shown(loginLayer(), "btn_qq"));
    EXPECT_TRUE(shown(loginLayer(), "img_selected"));
    // The box starts ticked, so this first tap takes the tick away.
    tapIn(loginLayer(), "btn_box");
    EXPECT_FALSE(shown(loginLayer(), "img_selected"));
    // Both ways in are tried without the tick. Neither may ask the social login or send anything
    // to the services.
    tapIn(loginLayer(), "btn_qq");
    tapIn(loginLayer(), "btn_youke");
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Check_User_Agreement, 0));
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(fake.sent.empty());

    tapIn(loginLayer(), "btn_box");
    answer["ret"] = "-1";  // the user closed the social login: nothing happens
    tapIn(loginLayer(), "btn_qq");
    EXPECT_TRUE(fake.sent.empty());
    answer["ret"] = "0";
    tapIn(loginLayer(), "btn_qq");
    EXPECT_TRUE(wasSent("login 1 qq_ABCDEF sharedpassword1"));

    fake.giveUser(42, "guest42", 0, 0);
    // The account comes back without a profile, so one is expected to be sent, built from the
    // social answer: the gender text there becomes sex 1.
    fake.user->profilePresent = 0;
    fake.user->sex = 0;
    loginLayer()->onHallLoginCallback(true, "");
    frame();
    ASSERT_TRUE(fake.lastProfile);
    EXPECT_EQ(fake.lastProfile->userId, 42u);
    EXPECT_EQ(fake.lastProfile->sex, 1);
    EXPECT_EQ(fake.lastProfile->city, "深圳");
    EXPECT_EQ(fake.user->nickname, "小明") << "the login service's name is shown at once";
    EXPECT_EQ(settings()->getIntegerForKey("LoginType", -1), 1);
    EXPECT_EQ(settings()->getStringForKey("User_name", ""), "qq_ABCDEF");

    // Next time the guest button is gone and the QQ button takes its place.
    openLogin();
    // The login type and name checked above are still stored when the screen opens again.
    EXPECT_FALSE(shown(loginLayer(), "btn_youke"));
    auto* qq = engine::ui::Helper::seekWidgetByName(loginLayer(), "btn_qq");
    EXPECT_EQ(qq->getPosition().x, 360);
    EXPECT_EQ(qq->getPosition().y, 640);
}

TEST_F(LoginScreen, BackLeavesForTheHubAndDropsALaunchIntent) {
    // Set before openLogin(), which is what launches the app.
    intent = "fivara://join,roomid:'123456'x";
    openLogin();
    back();
    frame();
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    EXPECT_EQ(PUB_GetGlobelIntent(), "");

    // The same way out again, by the button on the screen. The app is already running, so this
    // only replaces the scene.
    openLogin();
    tapIn(loginLayer(), "btn_return");
    frame();
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
}

}  // namespace
