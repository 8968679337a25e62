// Logging in: the request as the platform gives its parts, and the whole
// exchange with a real fivara-server, including a re-login after the
// server went away.
#include "OnlineFixture.h"
#include "online/ExternalAccount.h"
#include "online/FieldText.h"
#include "online/LoginRequestBody.h"
#include "online/OnlineSession.h"
#include "protocol/Commands.h"
#include "text/GameText.h"

using namespace onlinetest;

namespace {

// Checks logging in from the platform's raw texts up to the kept user record. The first tests need
// no server: they look at the built request, the toasts and the list of sent commands. The rest
// are compiled only when a server binary is available, and go through the order a login needs:
// connect, wait for the connect callback, then request the login and wait for its answer. The last
// test repeats this after the server was lost. Answers are counted by prefix, so "login" matches
// both outcomes but not "relogin".
class Login : public OnlineTest {};

TEST_F(Login, WithoutADeviceIdNothingIsSentAndThePlayerIsTold) {
    Recorder r;
    auto hall = makeHall(r);
    for (const char* none : {"", "00000000-0000-0000-0000-000000000000"}) {
        bridge::setDeviceIdForTesting(none);
        EXPECT_FALSE(hall->requestLogin("", "", 0));
    }
    EXPECT_TRUE(sent.empty());
    const std::string text = getStrByLanguage(IDX_LN_Failed_Get_DeviceInfo, 0);
    // Without this check, a missing text could match an empty toast below.
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(toasts, (std::vector<std::string>{text, text}));
}

TEST_F(Login, AnExternalAccountNeedsANameAndAPassword) {
    Recorder r;
    auto hall = makeHall(r);
    // Either part missing is enough to refuse the login, and each attempt shows its own toast.
    EXPECT_FALSE(hall->requestLogin("", accountPassword(), 1));
    EXPECT_FALSE(hall->requestLogin("qq_1", "", 1));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[0], getStrByLanguage(IDX_LN_Failed_Login, 0));
}

TEST_F(Login, TextsFromThePlatformAreCutToTheirFields) {
    bridge::setDeviceIdForTesting(std::string(300, 'd'));
    protocol::LoginRequest request;
    // Texts that are too long are shortened, not refused, so the result is still Ok: 300, 200 and
    // 90 bytes become 49, 63 and 49.
    ASSERT_EQ(buildLoginRequest(std::string(200, 'a'), std::string(90, 'p'), 2, 3, request),
              LoginCheck::Ok);
    EXPECT_EQ(request.deviceId, std::string(49, 'd'));
    EXPECT_EQ(request.account, std::string(63, 'a'));
    EXPECT_EQ(request.password, std::string(49, 'p'));
    EXPECT_EQ(request.loginType, 2);
    EXPECT_EQ(request.gameId, 3);
    EXPECT_FALSE(request.packageName.empty());

    // Reuses the filled request on purpose: the account and password of the previous build must be
    // cleared, not merely left unset.
    ASSERT_EQ(buildLoginRequest("ignored", "ignored", 0, 3, request), LoginCheck::Ok);
    EXPECT_TRUE(request.account.empty());  // a guest sends no account
    EXPECT_TRUE(request.password.empty());

    // 61 letters leave two bytes of the 63 that fit, and the next character needs three, so it is
    // dropped whole and 61 bytes remain.
    const std::string longName = std::string(61, 'n') + "名字";  // 67 bytes
    const auto profile = externalProfileFrom(1, {{"ret", "0"},
                                                 {"openid", std::string(100, '7')},
                                                 {"nickname", longName},
                                                 {"figureurl_qq_1", std::string(500, 'u')},
                                                 {"province", "广东"},
                                                 {"gender", "男"}});
    ASSERT_TRUE(profile);
    // The prefix counts towards the 63 bytes: three for "qq_" leave room for 60 of the 100 digits.
    EXPECT_EQ(profile->account, "qq_" + std::string(60, '7'));
    EXPECT_EQ(profile->nickname, std::string(61, 'n'));
    EXPECT_EQ(profile->avatarUrl.size(), 127u);
    EXPECT_EQ(profile->province, "广东");
    EXPECT_EQ(profile->sex, 1);
    // Three ways to get no profile: a result other than 0, no openid, and login type 0, which is
    // the guest's.
    EXPECT_FALSE(externalProfileFrom(1, {{"ret", "-1"}, {"openid", "7"}}));
    EXPECT_FALSE(externalProfileFrom(2, {{"ret", "0"}}));
    EXPECT_FALSE(externalProfileFrom(0, {{"ret", "0"}, {"openid", "7"}}));
}

#ifdef FIVARA_SERVER_BINARY

TEST_F(Login, AGuestLogsInAndTheListenerHearsItWithTheUserRecord) {
    startServer();
    Recorder r;
    auto hall = makeHall(r);
    ASSERT_TRUE(connectAndLogIn(*hall, r)) << server->logText();
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    ASSERT_NE(me, nullptr);
    EXPECT_NE(me->userId, 0u);
    EXPECT_FALSE(me->nickname.empty());
    // Compares the whole list, so a repeated connect or login callback would fail the test too.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"connect ok", "login ok"}));
}

TEST_F(Login, AnExternalAccountFromThePlatformIsRefusedByTheServerAndReportedAsAFailure) {
    // The desktop has no social login: this is the answer a phone's
    // platform would give.
    startServer();
    const auto profile =
        externalProfileFrom(1, {{"ret", "0"}, {"openid", "ABCDEF"}, {"nickname", "QQ friend"}});
    ASSERT_TRUE(profile);
    Recorder r;
    auto hall = makeHall(r);
    // Connects by hand because connectAndLogIn would log in as a guest.
    hall->LoginBeforeConnect(&r);
    ASSERT_TRUE(frameUntil([&] { return r.count("connect ok") == 1; }));
    // Returns true, so the account passed the local checks and the failure below is the server's
    // answer.
    ASSERT_TRUE(hall->requestLogin(profile->account, accountPassword(), 1));
    ASSERT_TRUE(frameUntil([&] { return r.count("login") == 1; }));
    EXPECT_EQ(r.calls.back(), "login failed");
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult(), nullptr);
}

TEST_F(Login, AfterTheServerWentAwayTheLobbyLogsInAgain) {
    startServer();
    Recorder r;
    auto hall = makeHall(r);
    ASSERT_TRUE(connectAndLogIn(*hall, r)) << server->logText();
    const uint32_t firstId = SaveUserInfoModule::getInstance()->getUserLogonResult()->userId;
    // Ends the server while the session is open. The hall must notice the loss by itself and ask
    // for a new login once.
    server.reset();
    ASSERT_TRUE(frameUntil([&] { return r.count("relogin") == 1; }, 20));

    // The server is still away: the attempt is reported as failed.
    hall->LoginBeforeConnect(&r);
    // The count includes the first successful connect, so the failed attempt is the second and the
    // one after the restart the third.
    ASSERT_TRUE(frameUntil([&] { return r.count("connect") == 2; }));
    EXPECT_EQ(r.calls.back(), "connect failed");

    // Also stores the new server's gateway port in the net config, so it has to come before the
    // next connect.
    startServer();
    hall->LoginBeforeConnect(&r);
    ASSERT_TRUE(frameUntil([&] { return r.count("connect") == 3; }));
    ASSERT_EQ(r.calls.back(), "connect ok");
    ASSERT_TRUE(hall->requestLogin("", "", 0));
    ASSERT_TRUE(frameUntil([&] { return r.count("login") == 2; }));
    EXPECT_EQ(r.calls.back(), "login ok");
    EXPECT_NE(SaveUserInfoModule::getInstance()->getUserLogonResult()->userId, 0u);
    (void)firstId;
    // Twenty seconds of game time, about 400 frames. The count of "relogin" staying at 1 shows
    // that the new session was not lost as well.
    frames(20);  // the new session is kept alive
    EXPECT_EQ(r.count("relogin"), 1);
}

#endif

}  // namespace
