// The stored login facts: their defaults, kept values, damaged values and
// the external account name.
#include <gtest/gtest.h>

#include <string>

#include "PlatformTestSupport.h"
#include "engine/UserDefault.h"
#include "lobby/LoginSettings.h"

namespace {

// Exercises the login type and user name kept in the engine's UserDefault store, through the
// lobby's functions and, where the stored form matters, through the store itself. The fixture
// destroys the store's single instance around each test and on restart(), so the next access has
// to read the file again and nothing passes from test to test in memory.
class LoginSettings : public ::testing::Test {
  protected:
    // The scratch member already exists when this body runs, so the next store is opened with the
    // scratch directory in place.
    LoginSettings() { engine::UserDefault::destroyInstance(); }
    ~LoginSettings() override { engine::UserDefault::destroyInstance(); }
    // As at the next start: the store is read again from its file.
    void restart() { engine::UserDefault::destroyInstance(); }
    // Fetched anew on each call, since a pointer kept across restart() would dangle.
    engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

    platform_test::ScratchFiles scratch;
};

TEST_F(LoginSettings, NothingStoredMeansNeverLoggedInAndNoName) {
    EXPECT_EQ(getStoredLoginType(), kLoginNever);
    EXPECT_EQ(getStoredUserName(), "");
}

TEST_F(LoginSettings, StoredValuesLastAcrossAStartUnderTheirKeys) {
    ASSERT_TRUE(storeLoginType(kLoginQQ));
    ASSERT_TRUE(storeUserName("qq_ABCDEF"));
    restart();
    EXPECT_EQ(getStoredLoginType(), kLoginQQ);
    EXPECT_EQ(getStoredUserName(), "qq_ABCDEF");
    // The default of -5 is no login type, so a missing key could not pass for a stored one.
    EXPECT_EQ(settings()->getIntegerForKey("LoginType", -5), 1);
    EXPECT_EQ(settings()->getStringForKey("User_name"), "qq_ABCDEF");

    ASSERT_TRUE(storeLoginType(kLoginGuest));
    EXPECT_EQ(getStoredLoginType(), kLoginGuest);
}

TEST_F(LoginSettings, RefusedValuesStoreNothing) {
    ASSERT_TRUE(storeUserName("weixin_1"));
    EXPECT_FALSE(storeUserName(""));
    EXPECT_EQ(getStoredUserName(), "weixin_1");
    ASSERT_TRUE(storeLoginType(kLoginWeChat));
    EXPECT_FALSE(storeLoginType(3));
    // "Never" is what reading an empty store gives; it is not a value to be stored.
    EXPECT_FALSE(storeLoginType(kLoginNever));
    EXPECT_EQ(getStoredLoginType(), kLoginWeChat);
}

TEST_F(LoginSettings, DamagedOrOverlongStoredValuesAreReadSafely) {
    // Written straight to the store, past the check that would refuse 7.
    settings()->setIntegerForKey("LoginType", 7);
    settings()->setStringForKey("User_name", "qq_" + std::string(200, 'x'));
    EXPECT_EQ(getStoredLoginType(), kLoginNever);  // the login screen, not a guess
    // The limit is 63 bytes: 3 for "qq_" and 60 of the 200 that follow.
    EXPECT_EQ(getStoredUserName(), "qq_" + std::string(60, 'x'));
    // A name that is too long is cut and accepted, unlike an empty one, which is refused.
    ASSERT_TRUE(storeUserName(std::string(100, 'y')));
    EXPECT_EQ(settings()->getStringForKey("User_name"), std::string(63, 'y'));
}

TEST(ExternalAccountName, PrefixedByTheServiceAndBounded) {
    EXPECT_EQ(externalAccountName(kLoginQQ, "OPENID"), "qq_OPENID");
    EXPECT_EQ(externalAccountName(kLoginWeChat, "OPENID"), "weixin_OPENID");
    EXPECT_EQ(externalAccountName(kLoginGuest, "OPENID"), "");
    EXPECT_EQ(externalAccountName(kLoginQQ, ""), "");
    // The explicit length keeps the leading zero byte; text ends there, so this id counts as
    // empty.
    EXPECT_EQ(externalAccountName(kLoginQQ, std::string("\0id", 3)), "");
    // The prefix counts towards the 63 bytes: 7 for "weixin_" leave 56 for the id.
    EXPECT_EQ(externalAccountName(kLoginWeChat, std::string(100, 'o')),
              "weixin_" + std::string(56, 'o'));
}

}  // namespace
