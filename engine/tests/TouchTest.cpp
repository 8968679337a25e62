// Touch and key dispatch.
#include "EngineFixture.h"

using namespace engine;
using namespace enginetest;
using Phase = EventDispatcher::TouchPhase;

namespace {

// Each test puts one or more recording nodes into the scene, sends touches or keys, then compares
// what arrived with what was expected. The tests vary z order, visibility, whether a listener
// claims the touch by returning true from began, and whether it swallows.
class Touches : public EngineTest {
protected:
    struct Probe {
        RefPtr<Node> node;
        RefPtr<EventListenerTouchOneByOne> listener;
        std::vector<std::string> seen;
    };
    // A node covering the whole scene whose listener records what it gets.
    std::unique_ptr<Probe> probe(int z, bool claims, bool swallows) {
        auto p = std::make_unique<Probe>();
        p->node = Node::create();
        p->node->setContentSize({720, 1280});
        scene->addChild(p->node, z);
        p->listener = EventListenerTouchOneByOne::create();
        p->listener->setSwallowTouches(swallows);
        // The callbacks capture this plain pointer. Returning the unique_ptr moves ownership but
        // not the Probe, so the address stays good while the test holds the result.
        Probe* raw = p.get();
        p->listener->onTouchBegan = [raw, claims](Touch*, Event*) {
            raw->seen.push_back("began");
            return claims;
        };
        p->listener->onTouchMoved = [raw](Touch*, Event*) { raw->seen.push_back("moved"); };
        p->listener->onTouchEnded = [raw](Touch*, Event*) { raw->seen.push_back("ended"); };
        p->listener->onTouchCancelled = [raw](Touch*, Event*) { raw->seen.push_back("cancelled"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(p->listener,
                                                                                p->node);
        return p;
    }
};

TEST_F(Touches, TopMostFirstSwallowingStopsTheOthers) {
    auto below = probe(1, true, false);
    auto above = probe(2, true, true);
    // The probe at z 2 claims and swallows at began, which also keeps the later moved and ended
    // from the probe at z 1.
    touch(Phase::Began, 10, 10);
    touch(Phase::Moved, 20, 20);
    touch(Phase::Ended, 20, 20);
    EXPECT_EQ(above->seen, (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_TRUE(below->seen.empty());
}

TEST_F(Touches, NonSwallowingAndNonClaimingListenersLetTheTouchThrough) {
    auto below = probe(1, true, true);
    auto passer = probe(3, false, true);  // does not claim: never swallows
    auto watcher = probe(2, true, false);  // claims but does not swallow
    // Delivery runs z 3, 2, 1. The passer returns false, so its swallow flag has no effect and it
    // gets no cancel. The watcher claims but lets the touch through, so below claims it as well,
    // and both are cancelled.
    touch(Phase::Began, 10, 10);
    touch(Phase::Cancelled, 10, 10);
    EXPECT_EQ(passer->seen, (std::vector<std::string>{"began"}));
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(below->seen, (std::vector<std::string>{"began", "cancelled"}));
}

TEST_F(Touches, HiddenNodesAndNodesOffTheSceneGetNothing) {
    auto hidden = probe(5, true, true);
    hidden->node->setVisible(false);
    auto visible = probe(1, true, true);
    auto detached = probe(9, true, true);
    // The test still holds the node and its listener, so silence here comes from leaving the
    // scene, not from destruction.
    detached->node->removeFromParent();
    tap(5, 5);
    EXPECT_TRUE(hidden->seen.empty());
    EXPECT_TRUE(detached->seen.empty());
    EXPECT_EQ(visible->seen, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Touches, ZOrderOfAncestorsDecidesWhoIsOnTop) {
    // A child with a high z inside a low parent is still below a sibling
    // of that parent that is drawn later.
    auto lowParent = Node::create();
    scene->addChild(lowParent, 1);
    auto inner = probe(0, true, true);
    // probe() has already added the node to the scene, so it must leave that parent before it gets
    // another.
    inner->node->removeFromParent();
    lowParent->addChild(inner->node, 100);
    auto high = probe(2, true, true);
    // The comparison is between siblings, lowParent at 1 against high at 2. The 100 counts only
    // among lowParent's children.
    tap(1, 1);
    EXPECT_EQ(high->seen.size(), 2u);
    EXPECT_TRUE(inner->seen.empty());
}

TEST_F(Touches, KeyEventsReachEveryKeyListenerWithTheirCodes) {
    auto n = Node::create();
    scene->addChild(n);
    auto keys = EventListenerKeyboard::create();
    std::vector<int> released;
    keys->onKeyReleased = [&](KeyCode code, Event*) { released.push_back(static_cast<int>(code)); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, n);
    // Only onKeyReleased is set, so this press leaves no entry. The two releases after it record 6
    // for Escape and 7 for Backspace.
    director()->getEventDispatcher()->dispatchKey(KeyCode::Escape, true);
    director()->getEventDispatcher()->dispatchKey(KeyCode::Escape, false);
    director()->getEventDispatcher()->dispatchKey(KeyCode::Backspace, false);
    EXPECT_EQ(released, (std::vector<int>{6, 7}));
}

}  // namespace
