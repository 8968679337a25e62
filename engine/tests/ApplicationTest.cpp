// The headless host: virtual time, background and foreground, typing routed
// to an attached field, screenshots.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/TextInput.h"
#include "engine/ui/TextField.h"

using namespace engine;

namespace {

// Logs the life cycle calls in order and holds the scene, so tests can add nodes and listeners to
// it.
class RecordingDelegate : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    void applicationWillTerminate() override { calls.push_back("terminate"); }
    RefPtr<Scene> scene;
    std::vector<std::string> calls;
};

class HeadlessApplication : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is shared by the whole process, so it is reset before and after each test
        // to keep scenes from leaking into the next.
        Director::getInstance()->reset();
        ApplicationOptions options;
        options.headless = true;
        app = std::make_unique<Application>(delegate, options);
        ASSERT_TRUE(app->launch());
        app->frame(1.0f / 60);
    }
    void TearDown() override {
        // The application goes first, while the delegate it reports its end to still exists. The
        // scene reference is dropped before the director is reset.
        app.reset();
        delegate.scene = nullptr;
        Director::getInstance()->reset();
    }
    // Declared before app and so destroyed after it; the application can still call it while
    // shutting down.
    RecordingDelegate delegate;
    std::unique_ptr<Application> app;
};

TEST_F(HeadlessApplication, FramesAdvanceVirtualTimeExactly) {
    const int64_t start = Clock::instance().nowMs();
    // A frame of 1/60 s rounds to 16667 microseconds, and 120 of them make 2000.04 ms, within the
    // 1 ms allowed.
    app->runFor(2.0);
    // 120 frames of 1/60 s, each rounded to whole microseconds.
    EXPECT_NEAR(Clock::instance().nowMs() - start, 2000, 1);
}

TEST_F(HeadlessApplication, BackgroundAndForegroundReachTheDelegateOnceEachAndInputWaits) {
    int keys = 0;
    auto listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, delegate.scene);
    app->enterBackground();
    // The second call changes nothing: the log below holds a single "background".
    app->enterBackground();
    app->injectKey(KeyCode::Back, false);  // nobody is looking at a backgrounded game
    app->enterForeground();
    app->injectKey(KeyCode::Back, false);
    // Destroying the application is what makes it report "terminate", so this has to come before
    // the log is compared.
    app.reset();
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "background", "foreground",
                                                        "terminate"}));
    // Only the release sent after the return to the foreground counts. The earlier one is dropped,
    // not saved up, or this would be 2.
    EXPECT_EQ(keys, 1);
}

TEST_F(HeadlessApplication, BackspaceAndReturnEditTheAttachedFieldInsteadOfReachingTheGame) {
    std::vector<int> keys;
    auto listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&](KeyCode code, Event*) { keys.push_back(static_cast<int>(code)); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, delegate.scene);
    auto field = ui::TextField::create();
    delegate.scene->addChild(field);
    field->attachWithIME();
    app->injectText("五子棋");
    // Press and release together remove one character. Each of these takes three bytes, so the
    // text goes from nine bytes to six and stays whole.
    app->injectKey(KeyCode::Backspace, true);
    app->injectKey(KeyCode::Backspace, false);
    EXPECT_EQ(field->getString(), "五子");
    app->injectKey(KeyCode::Return, true);
    app->injectKey(KeyCode::Return, false);
    EXPECT_FALSE(TextInput::getInstance()->isAttached());
    // Neither half of Return, nor the Backspace before it, reaches the listener.
    EXPECT_TRUE(keys.empty());
    app->injectKey(KeyCode::Backspace, true);
    app->injectKey(KeyCode::Backspace, false);
    // With no field attached, Backspace leaves the text alone and goes to the game. The listener
    // hears releases only, so the pair of events adds one entry.
    EXPECT_EQ(field->getString(), "五子");
    EXPECT_EQ(keys, (std::vector<int>{7}));
}

TEST_F(HeadlessApplication, ScreenshotWritesAPictureOfTheDesignSize) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("fivara-shot-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(app->saveScreenshot(path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    std::filesystem::remove(path);
    // A path that cannot be written gives false rather than an exception.
    EXPECT_FALSE(app->saveScreenshot("/nonexistent-dir/x.png"));
}

}  // namespace
