// Toasts, the exit prompt and the guide slide show, on a running scene.
#include "BridgeFixture.h"
#include "bridge/PlatformBridge.h"
#include "engine/Label.h"

using namespace bridgetest;
using engine::KeyCode;

namespace {

class Overlays : public BridgeTest {
protected:
    // Returns the text of the toast on the running scene, an empty string when there is none, and
    // "?" when a toast has no label, so that a broken toast is not mistaken for a missing one.
    std::string shownToast() const {
        auto* toast = scene() ? scene()->getChildByName("Toast") : nullptr;
        if (!toast) return "";
        for (const auto& child : toast->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        }
        return "?";
    }
    // Taps the middle of the named node. The point is converted to world coordinates because the
    // buttons sit inside the panel, and the frame afterwards lets the effects of the click run.
    void tapChild(const std::string& name) {
        auto* node = scene()->findByName(name);
        ASSERT_NE(node, nullptr) << name;
        const auto s = node->getContentSize();
        const auto p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        app->injectTouch(engine::EventDispatcher::TouchPhase::Began, p);
        app->injectTouch(engine::EventDispatcher::TouchPhase::Ended, p);
        app->frame(1.0f / 60);
    }
};

TEST_F(Overlays, ToastsShowOneAfterAnotherForAboutTwoSecondsAndFollowSceneChanges) {
    tavrin::common::showToast("网络异常");
    tavrin::common::showToast("第二条");
    app->frame(1.0f / 60);
    EXPECT_EQ(shownToast(), "网络异常");
    app->runFor(1.0);
    // Replaced about one second into the first toast, well before its end at 2.5 s.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    app->frame(1.0f / 60);
    // Two frames leave room for both the scene change and the toast's next tick, whichever of them
    // comes first within a frame.
    app->frame(1.0f / 60);
    EXPECT_EQ(shownToast(), "网络异常");  // moved onto the new scene
    // The first toast is now about 2.55 s old, just past its 2.5 s, so the second has taken its
    // place.
    app->runFor(1.5);
    EXPECT_EQ(shownToast(), "第二条");
    // Longer than one whole toast, so the second is gone too and the queue is empty.
    app->runFor(2.6);
    EXPECT_EQ(shownToast(), "");
}

TEST_F(Overlays, ExitPromptClosesOnBackAndOnCancelAndQuitsOnConfirm) {
    tavrin::common::showExitGame();
    EXPECT_TRUE(tavrin::common::isExitPromptOpen());
    app->injectKey(KeyCode::Back, true);
    // The prompt listens for the release, so the press alone would not close it.
    app->injectKey(KeyCode::Back, false);
    EXPECT_FALSE(tavrin::common::isExitPromptOpen());

    tavrin::common::showExitGame();
    tavrin::common::showExitGame();  // asked again while open: it closes
    EXPECT_FALSE(tavrin::common::isExitPromptOpen());

    tavrin::common::showExitGame();
    tapChild("btn_exit_cancel");
    EXPECT_FALSE(tavrin::common::isExitPromptOpen());
    EXPECT_FALSE(app->isQuitRequested());

    // A value that has not been flushed yet; finding it in the file shows that confirming saves
    // the settings.
    engine::UserDefault::getInstance()->setIntegerForKey("probe", 7);
    tavrin::common::showExitGame();
    tapChild("btn_exit_ok");
    EXPECT_TRUE(app->isQuitRequested());
    EXPECT_NE(read("settings.json").find("probe"), std::string::npos);  // written before quitting
}

TEST_F(Overlays, GuideViewTurnsPagesOnTapsAndFinishesOncePastTheLast) {
    std::filesystem::create_directories(dir / "slides");
    for (int i = 1; i <= 3; ++i) {
        // One picture serves as all three pages, named 1.jpg to 3.jpg, since only their number
        // matters here.
        std::filesystem::copy_file(engine::FileUtils::getInstance()->fullPathForFilename("playui/bg.jpg"),
                                   dir / "slides" / (std::to_string(i) + ".jpg"));
    }
    engine::FileUtils::getInstance()->addSearchPath(dir.string(), true);
    int finished = 0;
    scene()->addChild(tavrin::common::createGuideView("slides", "jpg", [&] { ++finished; }), 9999);
    app->frame(1.0f / 60);
    // With three pages, two taps turn to the second and the third, and the last tap finishes. The
    // check before each tap shows that the callback did not come early.
    for (int tap = 0; tap < 3; ++tap) {
        EXPECT_EQ(finished, 0) << tap;
        app->injectTouch(engine::EventDispatcher::TouchPhase::Began, {360, 640});
        app->injectTouch(engine::EventDispatcher::TouchPhase::Ended, {360, 640});
        app->runFor(1.0);  // the page turn settles
    }
    EXPECT_EQ(finished, 1);

    // With no pages there is nothing to tap, so the view has to finish by itself or the game would
    // wait for ever.
    int emptyFinished = 0;
    scene()->addChild(tavrin::common::createGuideView("no-such-folder", "jpg", [&] { ++emptyFinished; }));
    app->runFor(0.1);
    EXPECT_EQ(emptyFinished, 1);
}

}  // namespace
