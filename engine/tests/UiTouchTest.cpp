// Widget touches: hit tests, release inside or outside, disabled and hidden
// widgets, clipping ancestors, swallowing, and removal from a callback.
#include <functional>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

using Events = std::vector<TouchEventType>;

// A button of a chosen size that records its touch events and clicks.
struct Probe {
    // The probe holds its own reference, so a test can take the button off the scene and put the
    // same one back.
    RefPtr<Button> button = Button::create();
    Events events;
    int clicks = 0;
    explicit Probe(Size size = {100, 50}) {
        button->setContentSize(size);
        // Both listeners keep this probe's address. A Probe must therefore stay where it was
        // built, never be copied, and outlive every touch that can still reach its button.
        button->addTouchEventListener([this](Ref*, TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Ref*) { ++clicks; });
    }
};

class UiTouch : public UiTest {};

TEST_F(UiTouch, HitTestFollowsPositionAnchorScaleRotationAndParents) {
    struct Case {
        const char* name;
        std::function<void(Node& parent, Widget& w)> place;
        Vec2 inside, outside;
    };
    // The button is 100 x 50. Centred on (200,300) it spans x 150..250 and y 275..325; with a
    // corner anchor it spans 200..300 and 300..350. Scale 2 makes it 100..300 by 250..350.
    const Case cases[] = {
        {"centre anchor",
         [](Node&, Widget& w) { w.setPosition(200, 300); },
         {155, 280},
         {145, 300}},
        {"corner anchor",
         [](Node&, Widget& w) {
             w.setAnchorPoint({0, 0});
             w.setPosition(200, 300);
         },
         {299, 349},
         {199, 300}},
        {"scaled",
         [](Node&, Widget& w) {
             w.setPosition(200, 300);
             w.setScale(2);
         },
         {110, 260},
         {305, 300}},
        {"rotated a quarter turn",
         [](Node&, Widget& w) {
             // Turned, the button spans x 175..225 and y 250..350. Both points would give the
             // opposite answer without the rotation: (200,345) lies above the upright button and
             // (240,300) lies inside it.
             w.setPosition(200, 300);
             w.setRotation(90);
         },
         {200, 345},
         {240, 300}},
        {"inside a moved and shrunk parent",
         [](Node& parent, Widget& w) {
             // The parent maps (200,300) to 100 + 0.5 * 200 = 200 and 100 + 0.5 * 300 = 250. The
             // button shrinks to 50 x 25, so it spans x 200..250 and y 250..275.
             parent.setPosition(100, 100);
             parent.setScale(0.5f);
             w.setAnchorPoint({0, 0});
             w.setPosition(200, 300);
         },
         {240, 270},
         {260, 270}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = Node::create();
        scene->addChild(parent);
        Probe probe;
        parent->addChild(probe.button);
        c.place(*parent, *probe.button);
        EXPECT_TRUE(probe.button->hitTest(c.inside));
        EXPECT_FALSE(probe.button->hitTest(c.outside));
        // The outside tap comes first, while the count is still 0, so a wrong hit cannot hide
        // behind the click expected next.
        tap(c.outside.x, c.outside.y);
        EXPECT_EQ(probe.clicks, 0);
        tap(c.inside.x, c.inside.y);
        EXPECT_EQ(probe.clicks, 1);
        // The scene would otherwise keep this button into the next case, with listeners pointing
        // at a probe that ends with this loop round.
        parent->removeFromParent();
    }
}

TEST_F(UiTouch, ButtonsActOnReleaseInsideOnly) {
    Probe probe;
    probe.button->setPosition(200, 200);
    scene->addChild(probe.button);

    touch(Phase::Began, 200, 200);
    EXPECT_TRUE(probe.button->isHighlighted());
    EXPECT_EQ(probe.clicks, 0);  // nothing happens on press
    // The button spans x 150..250 and y 175..225, so this point is well outside. The highlight
    // drops at once, without waiting for the release.
    touch(Phase::Moved, 400, 400);
    EXPECT_FALSE(probe.button->isHighlighted());
    touch(Phase::Ended, 400, 400);
    // A release outside is reported as CANCELED in place of ENDED, and no click follows.
    EXPECT_EQ(probe.events,
              (Events{TouchEventType::BEGAN, TouchEventType::MOVED, TouchEventType::CANCELED}));
    EXPECT_EQ(probe.clicks, 0);

    probe.events.clear();
    touch(Phase::Began, 200, 200);
    // Leaving the button does not give up the touch. Only the place of the release decides, so
    // coming back before letting go still clicks.
    touch(Phase::Moved, 400, 400);
    touch(Phase::Moved, 210, 205);  // back over the button
    touch(Phase::Ended, 210, 205);
    EXPECT_EQ(probe.events.back(), TouchEventType::ENDED);
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_FALSE(probe.button->isHighlighted());

    probe.events.clear();
    touch(Phase::Began, 200, 200);
    // Cancelling through the dispatcher ends the touch without a release. The finger never left
    // the button, yet the result is CANCELED and the click count stays at 1 from the step before.
    director()->getEventDispatcher()->cancelTouch();
    EXPECT_EQ(probe.events, (Events{TouchEventType::BEGAN, TouchEventType::CANCELED}));
    EXPECT_EQ(probe.clicks, 1);
}

TEST_F(UiTouch, DisabledAndHiddenWidgetsTakeNoTouchAndLetItThrough) {
    // The lower button spans 0..400 both ways and the upper one 150..250 by 175..225, so a tap at
    // (200,200) hits both. Depth 2 puts `top` first in line, and `below` gets a click only if
    // `top` lets the touch through.
    Probe below({400, 400}), top;
    below.button->setPosition(200, 200);
    top.button->setPosition(200, 200);
    scene->addChild(below.button, 1);
    scene->addChild(top.button, 2);

    top.button->setEnabled(false);
    EXPECT_FALSE(top.button->isBright());  // the disabled look
    tap(200, 200);
    EXPECT_TRUE(top.events.empty());
    EXPECT_EQ(below.clicks, 1);

    // Enabled again before it is hidden, so that visibility alone explains the missing touch.
    top.button->setEnabled(true);
    top.button->setVisible(false);
    tap(200, 200);
    EXPECT_TRUE(top.events.empty());
    EXPECT_EQ(below.clicks, 2);

    // Hidden through an ancestor.
    top.button->setVisible(true);
    auto hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    // Depth 3 puts this parent above both buttons, so its child would be asked first if it
    // counted. The child itself is never hidden; only its parent is.
    scene->addChild(hiddenParent, 3);
    Probe inHidden;
    inHidden.button->setPosition(200, 200);
    hiddenParent->addChild(inHidden.button);
    tap(200, 200);
    EXPECT_TRUE(inHidden.events.empty());
    EXPECT_EQ(top.clicks, 1);
    EXPECT_EQ(below.clicks, 2);  // the top button swallowed it

    // Not bright but enabled still works: only the look changes.
    top.button->setBright(false);
    tap(200, 200);
    EXPECT_EQ(top.clicks, 2);
}

TEST_F(UiTouch, NonSwallowingWidgetsShareTheTouch) {
    Probe below({400, 400}), top;
    below.button->setPosition(200, 200);
    top.button->setPosition(200, 200);
    // Without this line the upper button would keep the tap to itself, as in the test above, and
    // `below` would stay at 0.
    top.button->setSwallowTouches(false);
    scene->addChild(below.button, 1);
    scene->addChild(top.button, 2);
    tap(200, 200);
    EXPECT_EQ(top.clicks, 1);
    EXPECT_EQ(below.clicks, 1);
}

TEST_F(UiTouch, ClippingPanelsHideTheTouchesOfWhatTheyCut) {
    auto panel = Layout::create();
    panel->setContentSize({200, 200});
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    Probe probe;
    probe.button->setPosition(200, 100);  // spans x 150..250; the panel cuts it at 200
    panel->addChild(probe.button);

    // This point is inside the button's own rectangle but past the panel's edge at 200. At x 170
    // both the button and the panel contain the touch.
    tap(230, 100);
    EXPECT_TRUE(probe.events.empty());
    tap(170, 100);
    EXPECT_EQ(probe.clicks, 1);

    // Release on the cut-away part counts as outside.
    touch(Phase::Began, 170, 100);
    // The press began on the visible part, so the button owns the touch. Clipping is checked again
    // at the release, not only when the touch starts.
    touch(Phase::Ended, 230, 100);
    EXPECT_EQ(probe.events.back(), TouchEventType::CANCELED);
    EXPECT_EQ(probe.clicks, 1);

    panel->setClippingEnabled(false);
    // The same point as the first tap now clicks, which shows that clipping alone had refused it.
    tap(230, 100);
    EXPECT_EQ(probe.clicks, 2);
}

TEST_F(UiTouch, ListenersLiveOnlyWhileOnTheRunningScene) {
    Probe probe;
    probe.button->setPosition(200, 200);
    // Of the four taps up to the check, only the second and the fourth find the button on the
    // scene, hence 2 clicks. Adding it again brings its touches back without registering the
    // listeners anew.
    tap(200, 200);  // not on the scene yet
    scene->addChild(probe.button);
    tap(200, 200);
    probe.button->removeFromParent();
    tap(200, 200);
    scene->addChild(probe.button);
    tap(200, 200);
    EXPECT_EQ(probe.clicks, 2);

    // Switching touches off and on works in place, with the button still on the scene: the first
    // tap below is lost and the second makes the third click.
    probe.button->setTouchEnabled(false);
    tap(200, 200);
    probe.button->setTouchEnabled(true);
    tap(200, 200);
    EXPECT_EQ(probe.clicks, 3);
}

TEST_F(UiTouch, AButtonRemovedByItsOwnClickDiesAfterTheCallback) {
    // The counter is shared, so it starts from zero here rather than from whatever ran before.
    enginetest::LiveCounter::count() = 0;
    struct CountedButton : Button {
        CountedButton() { ++enginetest::LiveCounter::count(); }
        ~CountedButton() override { --enginetest::LiveCounter::count(); }
    };
    {
        // This block ends the local reference, which leaves the scene holding the button. A
        // reference kept outside the block would stop the final count from reaching 0.
        auto button = makeRef<CountedButton>();
        button->setContentSize({100, 100});
        button->setPosition(100, 100);
        scene->addChild(button);
        // The lambda captures nothing and uses `sender`. Capturing the counted reference would
        // make the button own itself through its listener, and it would never be destroyed.
        button->addClickEventListener([](Ref* sender) {
            // This drops the scene's reference in the middle of the dispatch. The button must
            // survive until the callback returns, because the code that called it is still using
            // it.
            static_cast<Node*>(sender)->removeFromParent();
            EXPECT_EQ(enginetest::LiveCounter::count(), 1);  // still alive here
            static_cast<Button*>(sender)->setTitleText("still usable");
        });
    }
    tap(100, 100);
    EXPECT_EQ(enginetest::LiveCounter::count(), 0);
}

}  // namespace
