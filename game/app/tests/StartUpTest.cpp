// The launch sequence and the start screen, driven headless.
#include "ScreenFixture.h"
#include "app/LaunchSequence.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

using namespace screentest;

namespace {

class StartUp : public ScreenTest {};

TEST_F(StartUp, SearchPathsPutEachSkinsPubFirstAndFallBackToChinese) {
    const std::vector<std::string> ja = app::searchPathsFor("ja");
    // The two skin sets look in pub before the language folder, while PublicRes looks in the
    // language folder before pub; zh closes each group.
    const std::vector<std::string> expected = {
        "res-fivaraOnline-skin2/pub", "res-fivaraOnline-skin2/ja", "res-fivaraOnline-skin2/zh",
        "res-fivara-skin4/pub",       "res-fivara-skin4/ja",       "res-fivara-skin4/zh",
        "PublicRes/ja",               "PublicRes/pub",             "PublicRes/zh"};
    EXPECT_EQ(ja, expected);
}

TEST_F(StartUp, LocaleChoosesTheLanguageFolderOfTheSearchPath) {
    struct Case {
        const char* locale;
        const char* folder;
    };
    // Both traditional Chinese locales share the folder ft, and locales without a folder of their
    // own, English included, fall back to zh.
    for (const Case c : {Case{"zh_HK", "ft"}, Case{"zh_TW", "ft"}, Case{"ja_JP", "ja"}, Case{"en_US", "zh"},
                         Case{"fr_FR", "zh"}, Case{"zh_CN", "zh"}}) {
        // Set before the relaunch, because the search paths are built from the locale during the
        // launch.
        locale = c.locale;
        relaunch();
        // Entry 1 is the first language folder; entry 0 is the pub folder, which is the same for
        // every language.
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths()[1],
                  std::string("res-fivaraOnline-skin2/") + c.folder)
            << c.locale;
    }
}

TEST_F(StartUp, LaunchHooksRunOnceInTheirOrderAndTheFirstLaunchGiftIsGivenOnce) {
    std::vector<std::string> ran;
    app::setLaunchHookObserver([&](const std::string& name) { ran.push_back(name); });
    launch();
    // Compared before the relaunch, which runs the hooks again and appends their names to the same
    // list.
    EXPECT_EQ(ran, (std::vector<std::string>{"initApp", "giveGold", "texts", "ranking", "onlineParams",
                                             "settings"}));
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getCoins(), 300);
    relaunch();
    // The stored giveGold flag outlives the relaunch; a second gift would make it 600.
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getCoins(), 300);
    // The observer holds a reference to the local list, so it has to go before the test returns.
    app::setLaunchHookObserver(nullptr);
    EXPECT_EQ(sceneName(), "CStartScene");
}

TEST_F(StartUp, FirstPressShowsTheGuideOnceLaterPressesGoStraightToTheHub) {
    launch();
    tapNamed("btn_fivara");
    // The guide is a layer over the start scene, so the scene's name does not change yet.
    EXPECT_EQ(sceneName(), "CStartScene");
    ASSERT_NE(find("NewLayer"), nullptr);
    tapNamed("btn_skip");
    wait(0.1);
    EXPECT_EQ(sceneName(), "CFivaraGobangScene");

    relaunch();  // the guide was shown on this installation
    tapNamed("btn_fivara");
    wait(0.1);
    EXPECT_EQ(sceneName(), "CFivaraGobangScene");
}

TEST_F(StartUp, PagingThroughTheWholeGuideEndsInTheHub) {
    launch();
    tapNamed("btn_fivara");
    // The bound of ten pages makes a guide that does not end fail the test instead of looping
    // forever.
    for (int page = 0; page < 10 && sceneName() == "CStartScene"; ++page) {
        // The middle of the 720 x 1280 design area; the wait leaves time for the page to turn.
        tap(360, 640);
        wait(0.8);
    }
    EXPECT_EQ(sceneName(), "CFivaraGobangScene");
}

TEST_F(StartUp, ALaunchWithAnIntentReachesTheHubHalfASecondAfterTheStartScreen) {
    launch();
    // Well past the half-second timer, so an automatic change to the hub would have happened by
    // now.
    wait(1.0);
    EXPECT_EQ(sceneName(), "CStartScene");  // a normal start stays

    intent = "fivara://friendroom?code=123456";
    relaunch();
    // The two waits straddle the 0.5 second timer: at 0.4 it has not fired, at 0.6 it has.
    wait(0.4);
    EXPECT_EQ(sceneName(), "CStartScene");
    wait(0.2);
    EXPECT_EQ(sceneName(), "CFivaraGobangScene");
}

TEST_F(StartUp, BackOnTheStartScreenAsksBeforeQuitting) {
    launch();
    back();
    EXPECT_TRUE(tavrin::common::isExitPromptOpen());
    // A second back closes the prompt without quitting, so a third is needed to open it for the OK
    // button.
    back();
    EXPECT_FALSE(tavrin::common::isExitPromptOpen());
    back();
    tapNamed("btn_exit_ok");
    EXPECT_TRUE(app->isQuitRequested());
}

TEST_F(StartUp, BackDuringTheGuideLeavesForTheHub) {
    launch();
    tapNamed("btn_fivara");
    ASSERT_NE(find("NewLayer"), nullptr);
    back();
    wait(0.1);
    EXPECT_EQ(sceneName(), "CFivaraGobangScene");
}

TEST_F(StartUp, BackgroundStopsTheFrameLoopAndPausesSoundForegroundResumes) {
    launch();
    app->enterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    app->enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    // Read after both changes, so one list holds the pause and the resume.
    const auto events = audio->describedEvents();
    auto has = [&](const std::string& what) {
        return std::find(events.begin(), events.end(), what) != events.end();
    };
    EXPECT_TRUE(has("pauseAllEffects"));
    EXPECT_TRUE(has("resumeAllEffects"));
}

TEST_F(StartUp, ButtonPressesPlayTheButtonSound) {
    launch();
    // Drops what the launch itself played, so a match below comes from the tap.
    audio->clearEvents();
    tapNamed("btn_fivara");
    const auto events = audio->describedEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), "playEffect btnPress.mp3"), events.end())
        << ::testing::PrintToString(events);
}

}  // namespace
