// Durations and end states of the actions.
#include "EngineFixture.h"
#include "engine/ActionManager.h"
#include "engine/Actions.h"

using namespace engine;
using namespace enginetest;

namespace {

class Actions : public EngineTest {
protected:
    // The node joins the scene at once, because actions on a node outside it do not advance.
    RefPtr<Node> node() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Frames of 1/60 s until no action runs on n; returns the time taken.
    float runOut(Node* n, float limit = 10) {
        float t = 0;
        // The limit ends the loop when an action never finishes; the duration check then fails
        // instead of the test hanging.
        while (n->getNumberOfRunningActions() > 0 && t < limit) {
            frame();
            t += 1.0f / 60;
        }
        return t;
    }
};

TEST_F(Actions, IntervalActionsLastTheirDurationAndEndExactly) {
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
        std::function<void(Node*)> check;
    };
    // Each action is built by a function, so every case starts with a new one on a new node at its
    // defaults. The two rotations differ on purpose: RotateBy keeps the full 450 degrees, while
    // RotateTo 270 from 0 takes the shorter way and ends at -90.
    const std::vector<Case> cases = {
        {"MoveTo", [] { return RefPtr<Action>(MoveTo::create(0.5f, {100, 50})); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100, 50)); }},
        {"MoveBy", [] { return RefPtr<Action>(MoveBy::create(0.5f, {-10, 20})); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-10, 20)); }},
        {"ScaleTo", [] { return RefPtr<Action>(ScaleTo::create(0.5f, 2.0f, 3.0f)); },
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 3);
         }},
        {"FadeOut", [] { return RefPtr<Action>(FadeOut::create(0.5f)); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"RotateBy", [] { return RefPtr<Action>(RotateBy::create(0.5f, 450)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 450); }},
        {"RotateTo shorter way", [] { return RefPtr<Action>(RotateTo::create(0.5f, 270)); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -90); }},
        {"DelayTime", [] { return RefPtr<Action>(DelayTime::create(0.5f)); }, [](Node*) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = node();
        n->runAction(c.make());
        const float took = runOut(n);
        // An action can only end on a frame, so the time may be off by up to one frame; the small
        // extra term allows for float sums.
        EXPECT_NEAR(took, 0.5f, 1.0f / 60 + 1e-4);
        c.check(n);
    }
}

TEST_F(Actions, FadeInFromHiddenOpacityAndMidwayValue) {
    auto n = node();
    n->setOpacity(0);
    n->runAction(FadeIn::create(1.0f));
    frames(30);
    // 30 frames are half of the second, and half of 255 is 127.5.
    EXPECT_NEAR(n->getOpacity(), 128, 2);
    runOut(n);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(Actions, BlinkThreeTimesTogglesSixTimesAndEndsVisible) {
    auto n = node();
    n->runAction(Blink::create(0.7f, 3));
    int toggles = 0;
    // Starts from the visible state, so the first hide counts as a toggle. Three blinks are three
    // hides and three shows, which makes six.
    bool last = n->isVisible();
    float t = 0;
    while (n->getNumberOfRunningActions() > 0 && t < 2) {
        director()->mainLoop(1.0f / 240);  // fine steps so no toggle is skipped
        t += 1.0f / 240;
        if (n->isVisible() != last) {
            ++toggles;
            last = n->isVisible();
        }
    }
    EXPECT_NEAR(t, 0.7f, 1.0f / 240 + 1e-4);
    EXPECT_EQ(toggles, 6);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, BlinkStoppedEarlyRestoresVisibility) {
    auto n = node();
    auto blink = n->runAction(Blink::create(1.0f, 2));
    // Two blinks in one second make four phases of 0.25 s. Five frames are about 0.08 s, well
    // inside the first.
    frames(5);  // in the first hidden half
    EXPECT_FALSE(n->isVisible());
    n->stopAction(blink);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(Actions, SequenceRunsInOrderAndCallsEachCallOnceEvenInOneLongFrame) {
    auto n = node();
    std::vector<std::string> log;
    n->runAction(Sequence::create({CallFunc::create([&] { log.push_back("start"); }),
                                   MoveTo::create(0.2f, {10, 0}),
                                   CallFunc::create([&] { log.push_back("moved"); }),
                                   DelayTime::create(0.3f),
                                   CallFunc::create([&] { log.push_back("end"); })}));
    // Half of the 0.2 s move, so x is 5 of 10. The call ahead of it takes no time and has already
    // run.
    frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    // Only 0.4 s are left, so one step must finish the move, the delay and both calls, without
    // skipping or repeating a call.
    frame(5.0f);  // passes everything that is left in one go
    EXPECT_EQ(log, (std::vector<std::string>{"start", "moved", "end"}));
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, SpawnRunsTogetherForTheLongestDuration) {
    auto n = node();
    n->runAction(Spawn::create({MoveTo::create(0.2f, {20, 0}), ScaleTo::create(0.6f, 2.0f)}));
    // The move ended at 0.2 s, but the scale is only halfway through its 0.6 s. The node must hold
    // its position while the other action goes on.
    frames(18);  // 0.3 s
    EXPECT_EQ(n->getPosition(), Vec2(20, 0));
    EXPECT_LT(n->getScale(), 2.0f);
    const float rest = runOut(n);
    EXPECT_NEAR(rest, 0.3f, 1.0f / 60 + 1e-4);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
}

TEST_F(Actions, RepeatAndRepeatForever) {
    auto n = node();
    int calls = 0;
    n->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3));
    // Three rounds of 0.1 s. The call at the end of each round must run again every time, hence
    // three calls.
    const float took = runOut(n);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(took, 0.3f, 1.0f / 60 + 1e-4);

    auto spinner = node();
    auto forever = spinner->runAction(RepeatForever::create(RotateBy::create(0.5f, 360)));
    frames(120);  // two seconds: four turns, never done
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 1u);
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.0f), 0, 1.0f);
    // The angle adds up across rounds and is not wrapped: four turns of 360 make 1440.
    EXPECT_NEAR(spinner->getRotation(), 1440, 1.0f);
    spinner->stopAction(forever);
    EXPECT_EQ(spinner->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, ActionsPauseOffSceneAndStopWithCleanup) {
    auto n = Node::create();
    // Started before the node has a parent; the action is kept but waits until the node enters the
    // scene.
    n->runAction(MoveTo::create(0.5f, {100, 0}));
    frames(10);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));  // not running yet
    scene->addChild(n);
    frames(15);
    EXPECT_GT(n->getPositionX(), 0);
    // The argument asks for cleanup, which drops the unfinished move. The test's own reference
    // keeps the node alive for the next check.
    n->removeFromParent(true);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, TaggedActionsCanBeFoundAndStopped) {
    auto n = node();
    auto a = MoveTo::create(1, {1, 1});
    a->setTag(7);
    n->runAction(a);
    // The lookup returns the very action that was started, not a copy.
    EXPECT_EQ(n->getActionByTag(7), a.get());
    n->stopActionByTag(7);
    EXPECT_EQ(n->getActionByTag(7), nullptr);
}

}  // namespace
