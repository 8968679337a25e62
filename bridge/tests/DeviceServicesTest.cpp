// Locale, intent, device id, analytics, online parameters, coins, sharing.
#include <nlohmann/json.hpp>

#include "BridgeFixture.h"
#include "bridge/PlatformBridge.h"

using namespace bridgetest;

namespace {

class DeviceServices : public BridgeTest {};

// Goes through the order LC_ALL, LC_MESSAGES, LANG and checks that what follows a dot or an at
// sign is cut off.
TEST_F(DeviceServices, LocaleComesFromTheFirstSetVariableWithoutEncodingOrModifier) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The second row shows that an empty variable counts as unset: LC_ALL is "" and zh_TW comes
    // from LC_MESSAGES. The last row expects an empty string when none is set.
    const Case cases[] = {
        {"ja_JP.UTF-8", "zh_TW.UTF-8", "en_US.UTF-8", "ja_JP"},
        {"", "zh_TW.UTF-8@stroke", "en_US.UTF-8", "zh_TW"},
        {nullptr, nullptr, "fr_FR@euro", "fr_FR"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        for (auto [name, value] : {std::pair{"LC_ALL", c.lcAll}, std::pair{"LC_MESSAGES", c.lcMessages},
                                   std::pair{"LANG", c.lang}}) {
            // Null means the variable is removed, not set to empty. All three are written for each
            // row, so nothing carries over from the row before.
            if (value) setenv(name, value, 1); else unsetenv(name);
        }
        EXPECT_EQ(bridge::localeFromEnvironment(), c.expected);
    }
    // A language given in the options is returned in place of the environment's, which the last
    // row above left unset.
    bridge::configureDesktop({"", "zh_HK"});
    EXPECT_EQ(tavrin::common::getSystemLanguage(), "zh_HK");
    // Puts the default options back, since the configuration is not part of what the fixture
    // resets.
    bridge::configureDesktop({});
}

TEST_F(DeviceServices, IntentFromTheCommandLineUntilTheGameClearsIt) {
    bridge::configureDesktop({"fivara://room?id=123456", ""});
    EXPECT_EQ(PUB_GetGlobelIntent(), "fivara://room?id=123456");
    PUB_SetGlobelIntent("");
    EXPECT_EQ(PUB_GetGlobelIntent(), "");
}

TEST_F(DeviceServices, DeviceIdIsMadeOnceAndKeptAcrossRuns) {
    // The id is also remembered in memory, so it has to be forgotten before each step that should
    // read or make the file.
    bridge::forgetDeviceIdForTesting();
    const std::string id = tavrin::common::getDevId();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(read("device.id"), id + "\n");
    bridge::forgetDeviceIdForTesting();  // as a new run would
    EXPECT_EQ(tavrin::common::getDevId(), id);

    // A file with unusable content is replaced by a new id of the usual 32 characters, not handed
    // out as it stands.
    write("device.id", "not an id");
    bridge::forgetDeviceIdForTesting();
    const std::string fresh = tavrin::common::getDevId();
    EXPECT_NE(fresh, id);
    EXPECT_EQ(fresh.size(), 32u);
    // Keeps later tests from getting an id whose file is deleted with this test's directory.
    bridge::forgetDeviceIdForTesting();
}

TEST_F(DeviceServices, AnalyticsAreJsonLinesInTheWritableDirectory) {
    tavrin::common::onEvent("starttimes", "Level3");
    tavrin::common::onEventDuration("playtime", "Level_renren", 61500);
    // Holds an invalid UTF-8 byte, quotes and a line end, all of which must still give one line
    // that parses.
    tavrin::common::onEvent("odd", std::string("bad \xff utf8 \"quoted\"\n"));
    std::istringstream lines(read("analytics.log"));
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
    // Three events must give three lines; the line end inside the last value is escaped by the
    // JSON writer and does not split it.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "starttimes");
    EXPECT_EQ(events[0]["value"], "Level3");
    EXPECT_EQ(events[1]["duration_ms"], 61500);
    EXPECT_TRUE(events[2]["value"].get<std::string>().find("quoted") != std::string::npos);
}

TEST_F(DeviceServices, OnlineParametersAreKeyValueLinesAndEmptyWhenMissing) {
    // No file exists yet, so loading must succeed quietly and leave the parameters empty.
    ns_common::QynCommonParamGet();
    EXPECT_EQ(tavrin::common::getOnlineConfigParams("share_key"), "");
    // Covers a comment, spaces around key and value, a line without an equals sign, an empty key
    // and a value that itself holds one: url=a=b splits at the first, giving "a=b".
    write("fivara.conf", "# online parameters\n share_key = invite_v2 \nbroken line\n=nokey\nurl=a=b\n");
    ns_common::QynCommonParamGet();
    EXPECT_EQ(tavrin::common::getOnlineConfigParams("share_key"), "invite_v2");
    EXPECT_EQ(tavrin::common::getOnlineConfigParams("url"), "a=b");
    EXPECT_EQ(tavrin::common::getOnlineConfigParams("broken line"), "");
}

TEST_F(DeviceServices, CoinsAreKeptInTheSettings) {
    auto* coins = ns_common::MyUserHelper::getInstance();
    // Compared with the balance before, so the test does not depend on a starting value.
    const int before = coins->getCoins();
    coins->addCoins(300);
    // Drops the settings held in memory, so the next read has to come from the file.
    engine::UserDefault::destroyInstance();  // a restart
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getCoins(), before + 300);
}

TEST_F(DeviceServices, SharingCopiesTheTextAndReportsSuccessOnALaterFrame) {
    int results = 0;
    bool shared = false;
    tavrin::common::shareText("来下一盘五子棋", [&](bool ok) {
        ++results;
        shared = ok;
    });
    EXPECT_EQ(getClipboardMsg(), "来下一盘五子棋");
    // The callback must not run inside shareText; it arrives with the next frame.
    EXPECT_EQ(results, 0);
    app->frame(1.0f / 60);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(shared);
    copyMsgToClipboard("room 123456");
    EXPECT_EQ(getClipboardMsg(), "room 123456");
}

TEST_F(DeviceServices, DesktopOffersNoMakerButtonsAndNoSocialLogin) {
    EXPECT_FALSE(PUB_IsShowShare());
    EXPECT_FALSE(PUB_IsShowMoreApp());
    EXPECT_FALSE(PUB_IsShowFeedBack());
    EXPECT_FALSE(PUB_ShowLoginBtn());
    // The network permission check is the one that answers true here, so the game is not held up
    // by it.
    EXPECT_TRUE(PUB_QynCheckNetRight());
    EXPECT_EQ(TavrinAd::getAdBannerOffset(), 0);
    tavrin::common::LoginResult result;
    tavrin::common::socialLogin(1, [&](const tavrin::common::LoginResult& r) { result = r; });
    // The login result is delivered from the main thread's queue, which this frame runs.
    app->frame(1.0f / 60);
    EXPECT_EQ(result["ret"], "-1");
}

}  // namespace
