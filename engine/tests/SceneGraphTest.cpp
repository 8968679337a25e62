// Ownership and lifetime: nothing is destroyed under a running callback, and
// nothing leaks when scenes are replaced mid-animation.
#include "EngineFixture.h"
#include "engine/Actions.h"

using namespace engine;
using namespace enginetest;

namespace {

// The lifetime tests hold raw pointers and watch LiveCounter, which counts the living CountedNode
// objects. A count that drops inside a callback means a node died too early, and one above zero at
// the end means a leak.
class SceneGraph : public EngineTest {};

TEST_F(SceneGraph, NodeRemovedInsideItsOwnTimerLivesUntilTheCallbackReturns) {
    auto node = makeRef<CountedNode>();
    CountedNode* raw = node.get();
    scene->addChild(node);
    node = nullptr;  // the scene holds the only reference
    bool stillAliveAfterRemoval = false;
    raw->scheduleOnce(
        [&](float) {
            // This drops the reference the scene held, so whatever runs the timer must keep the
            // node alive until the callback returns.
            raw->removeFromParent();
            // Touching the node after its removal must be safe.
            raw->setPosition(1, 1);
            stillAliveAfterRemoval = LiveCounter::count() == 1;
        },
        0.1f, "remove");
    // Ten frames of 1/60 make about 0.17 s, enough for the 0.1 s timer to fire and for the node to
    // be let go.
    frames(10);
    EXPECT_TRUE(stillAliveAfterRemoval);
    EXPECT_EQ(LiveCounter::count(), 0);
}

TEST_F(SceneGraph, NodeRemovedInsideItsOwnActionAndTouchIsDestroyedAfterwards) {
    auto byAction = makeRef<CountedNode>();
    // The empty CallFunc gives the sequence one more step after RemoveSelf, so the action goes on
    // once its node has left the scene.
    byAction->runAction(Sequence::create({DelayTime::create(0.05f), RemoveSelf::create(),
                                          CallFunc::create([] {})}));
    scene->addChild(byAction);
    byAction = nullptr;

    auto byTouch = makeRef<CountedNode>();
    byTouch->setContentSize({100, 100});
    scene->addChild(byTouch);
    CountedNode* raw = byTouch.get();
    byTouch = nullptr;
    auto listener = EventListenerTouchOneByOne::create();
    // Starts at -1, so a callback that was not reached cannot pass for a count.
    int aliveInCallback = -1;
    listener->onTouchBegan = [&](Touch*, Event*) {
        raw->removeFromParent();
        aliveInCallback = LiveCounter::count();
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, raw);
    EXPECT_EQ(LiveCounter::count(), 2);
    tap(10, 10);
    // Two are the touched node, kept alive through its own callback, and byAction, whose 0.05 s
    // delay has not run out yet.
    EXPECT_EQ(aliveInCallback, 2);
    frames(10);
    EXPECT_EQ(LiveCounter::count(), 0);
}

TEST_F(SceneGraph, SceneReplacedFromItsOwnTimerWhileTimersAndActionsRunLeaksNothing) {
    auto first = makeRef<Scene>();
    auto child = makeRef<CountedNode>();
    // Neither this action nor the timer below ends by itself, so taking down the scene has to
    // release both.
    child->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
    child->schedule([](float) {}, 0.0f, "tick");
    first->addChild(child);
    child = nullptr;
    director()->replaceScene(first);
    // replaceScene takes effect with the frame, not at the call.
    frame();
    ASSERT_EQ(director()->getRunningScene(), first.get());

    Scene* raw = first.get();
    first = nullptr;  // only the director holds the scene now
    bool sceneAliveDuringCallback = false;
    raw->scheduleOnce(
        [&](float) {
            director()->replaceScene(Scene::create());
            // The replacement is only requested at this point, so the old scene is still the
            // running one.
            sceneAliveDuringCallback = director()->getRunningScene() == raw;
        },
        0.1f, "leave");
    frames(20);
    EXPECT_TRUE(sceneAliveDuringCallback);
    // Only the address of raw is compared, as the scene itself may be gone. The new scene was
    // created while the old one was alive, so the two addresses differ.
    EXPECT_NE(director()->getRunningScene(), raw);
    EXPECT_EQ(LiveCounter::count(), 0);
}

TEST_F(SceneGraph, EnterAndExitReachTheWholeSubtreeAndFindWorksAnywhere) {
    auto parent = Node::create();
    auto child = Node::create();
    child->setName("deep");
    child->setTag(42);
    parent->addChild(child);
    // Having a parent is not enough: the child runs once its topmost ancestor is in the running
    // scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(scene->findByName("deep"), child.get());
    EXPECT_EQ(scene->findByTag(42), child.get());
    EXPECT_EQ(scene->getChildByName("deep"), nullptr);  // not a direct child
    parent->removeFromParent();
    EXPECT_FALSE(child->isRunning());
}

TEST_F(SceneGraph, ChildrenDrawInZOrderThenArrivalAndTransformsCompose) {
    auto a = Node::create(), b = Node::create(), c = Node::create();
    scene->addChild(a, 5);
    scene->addChild(b, -1);
    scene->addChild(c, 5);
    // Expected order: b with -1, then a and c, which share 5 and keep the order in which they were
    // added.
    scene->sortAllChildren();
    const auto& kids = scene->getChildren();
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].get(), b.get());
    EXPECT_EQ(kids[1].get(), a.get());
    EXPECT_EQ(kids[2].get(), c.get());

    auto parent = Node::create();
    parent->setPosition(100, 200);
    parent->setScale(2);
    auto child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 0);
    child->setRotation(90);  // clockwise
    parent->addChild(child);
    // Worked through: (10, 5) less the anchor at (5, 5) is (5, 0), turned clockwise (0, -5), moved
    // by (10, 0) to (10, -5), scaled by 2 to (20, -10) and moved by (100, 200) to (120, 190).
    const Vec2 p = child->convertToWorldSpace({10, 5});  // right middle of the child
    EXPECT_NEAR(p.x, 120, 1e-3);
    EXPECT_NEAR(p.y, 190, 1e-3);  // rotated clockwise: right points down
    // The way back must undo the same steps in reverse and end at the starting point.
    const Vec2 back = child->convertToNodeSpace(p);
    EXPECT_NEAR(back.x, 10, 1e-3);
    EXPECT_NEAR(back.y, 5, 1e-3);
}

TEST_F(SceneGraph, PushAndPopKeepTheCoveredSceneAlive) {
    Scene* base = scene.get();
    auto top = Scene::create();
    director()->pushScene(top);
    frame();
    EXPECT_EQ(director()->getRunningScene(), top.get());
    // The covered scene stops running but is not destroyed, so popping brings back the same object
    // and sets it running again.
    EXPECT_FALSE(base->isRunning());
    director()->popScene();
    frame();
    EXPECT_EQ(director()->getRunningScene(), base);
    EXPECT_TRUE(base->isRunning());
}

}  // namespace
