// A still screen is not drawn again, and the loop knows how long it may
// sleep, while timers, actions and updates still run on time.
#include <gtest/gtest.h>

#include "engine/Actions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Builds a scene with one box and nothing scheduled. Both are kept as members so the tests can
// move, hide or animate the box later.
class StillScene : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        scene = Scene::create();
        box = LayerColor::create({200, 40, 40, 255}, 100, 100);
        scene->addChild(box);
        Director::getInstance()->runWithScene(scene);
        return true;
    }
    RefPtr<Scene> scene;
    RefPtr<LayerColor> box;
};

class IdleFrames : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        ApplicationOptions options;
        options.headless = true;
        options.traceDrawing = true;
        app = std::make_unique<Application>(delegate, options);
        ASSERT_TRUE(app->launch());
        // Lets the scene enter and be drawn, so each test starts from a settled screen.
        app->runFor(0.1);
    }
    void TearDown() override {
        // The application was built with the delegate, so it goes first. Assigning a fresh
        // delegate then drops the scene and the box before the director is reset.
        app.reset();
        delegate = StillScene();
        Director::getInstance()->reset();
    }
    // The argument caps the answer, so 1 means nothing is due and 0 means the next frame is needed
    // at once.
    static float idle() { return Director::getInstance()->getIdleTime(1.0f); }
    StillScene delegate;
    std::unique_ptr<Application> app;
};

TEST_F(IdleFrames, OnlyFramesThatLookDifferentAreDrawn) {
    const uint64_t drawn = app->getDrawnFrames();
    EXPECT_GE(drawn, 1u);
    app->runFor(1.0);
    EXPECT_EQ(app->getDrawnFrames(), drawn) << "a still scene was drawn again";
    delegate.box->setPosition(5, 0);
    app->runFor(0.5);
    EXPECT_EQ(app->getDrawnFrames(), drawn + 1);
    // A node that is not shown changes nothing on the screen.
    delegate.box->setVisible(false);
    app->runFor(0.1);
    delegate.box->setPosition(50, 50);
    app->runFor(0.1);
    // Moving the visible box cost one frame and hiding it another; moving it while hidden cost
    // none.
    EXPECT_EQ(app->getDrawnFrames(), drawn + 2);
}

TEST_F(IdleFrames, TheLoopMaySleepUntilTheNextTimerButNotWhileSomethingMoves) {
    EXPECT_FLOAT_EQ(idle(), 1.0f);  // nothing due: as long as allowed

    int fired = 0;
    delegate.box->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");
    EXPECT_NEAR(idle(), 0.5f, 0.02f);
    app->runFor(0.3);
    // Of the 0.5 s delay 0.3 s has passed, leaving 0.2. The tolerance is slightly more than one
    // frame at 60 per second.
    EXPECT_NEAR(idle(), 0.2f, 0.02f);
    app->runFor(0.25);
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(idle(), 1.0f);

    delegate.box->runAction(MoveBy::create(0.2f, {10, 0}).get());
    EXPECT_EQ(idle(), 0.0f);
    // Longer than the 0.2 s action, so it has ended and the loop may sleep again.
    app->runFor(0.3);
    EXPECT_FLOAT_EQ(idle(), 1.0f);

    delegate.box->scheduleUpdate();
    EXPECT_EQ(idle(), 0.0f);
    delegate.box->unscheduleUpdate();
    EXPECT_FLOAT_EQ(idle(), 1.0f);
}

}  // namespace
