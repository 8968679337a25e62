// Scroll views, list views and page views: drags against taps on buttons
// inside, bounds and percentages, gliding, edges, item layout and selection,
// page turns.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

using Events = std::vector<TouchEventType>;

// A 400 x 400 view at the origin over 400 x 1200 of content, showing its top;
// a button near the top of the content appears at (200, 300) on the screen.
class UiScroll : public UiTest {
  protected:
    // The view shows the top of its content when the inner container sits at 400 - 1200 = -800.
    // The button's content y of 1100 then appears at 1100 - 800 = 300. Button touches, clicks and
    // scroll events are recorded separately, so a test can tell which widget reacted.
    void SetUp() override {
        UiTest::SetUp();
        view = ScrollView::create();
        view->setContentSize({400, 400});
        view->setInnerContainerSize({400, 1200});
        view->addEventListener([this](Ref*, ScrollViewEventType t) { scrollEvents.push_back(t); });
        scene->addChild(view);
        button = Button::create();
        button->setContentSize({200, 100});
        button->setPosition(200, 1100);
        button->addTouchEventListener([this](Ref*, TouchEventType t) { events.push_back(t); });
        button->addClickEventListener([this](Ref*) { ++clicks; });
        // The child lands in the inner container, so the position set above is in content
        // coordinates and moves with scrolling.
        view->addChild(button);
    }
    // Runs from -800 with the top showing to 0 with the bottom showing. Dragging a finger up the
    // screen raises it.
    float contentY() const { return view->getInnerContainerPosition().y; }
    int count(ScrollViewEventType t) const {
        return static_cast<int>(std::count(scrollEvents.begin(), scrollEvents.end(), t));
    }

    RefPtr<ScrollView> view;
    RefPtr<Button> button;
    Events events;
    int clicks = 0;
    std::vector<ScrollViewEventType> scrollEvents;
};

TEST_F(UiScroll, ChildrenGoToTheInnerContainerWhichStartsAtTheTop) {
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
    EXPECT_FLOAT_EQ(contentY(), -800);
    EXPECT_TRUE(button->hitTest({200, 300}));
}

TEST_F(UiScroll, ATapOnAButtonInsidePressesIt) {
    touch(Phase::Began, 200, 300);
    touch(Phase::Moved, 205, 306);  // a finger's jitter is no drag
    // The button saw the small move as MOVED, yet the content did not shift, so the release still
    // counts as a click.
    touch(Phase::Ended, 205, 306);
    EXPECT_EQ(events,
              (Events{TouchEventType::BEGAN, TouchEventType::MOVED, TouchEventType::ENDED}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(contentY(), -800);
}

TEST_F(UiScroll, ADragStartingOnAButtonScrollsAndCancelsTheButton) {
    // With inertia off, the content rests exactly where the finger left it, so the position can be
    // compared exactly.
    view->setInertiaScrollEnabled(false);
    // Four steps of 50 upward. The first is already a drag, so the button gets CANCELED without a
    // MOVED before it, and the content ends at -800 + 200 = -600.
    drag(200, 300, 200, 500);
    EXPECT_EQ(events, (Events{TouchEventType::BEGAN, TouchEventType::CANCELED}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_FLOAT_EQ(contentY(), -600);
    EXPECT_GT(count(ScrollViewEventType::SCROLLING), 0);

    // Coming back over the button and releasing there is still no press.
    view->jumpToTop();
    events.clear();
    touch(Phase::Began, 200, 300);
    // Moving 50 cancels the button for the rest of this touch. Going back to 300 returns the
    // content to -800 but does not revive the press.
    touch(Phase::Moved, 200, 350);
    touch(Phase::Moved, 200, 300);
    touch(Phase::Ended, 200, 300);
    EXPECT_FLOAT_EQ(contentY(), -800);
    EXPECT_EQ(events, (Events{TouchEventType::BEGAN, TouchEventType::CANCELED}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiScroll, DragsAlongTheFixedAxisDoNotScroll) {
    // The button is 200 wide and centred on x 200, so it reaches to 300 and the release at 260 is
    // still inside it.
    drag(200, 300, 260, 300);  // sideways in a vertical view
    EXPECT_EQ(clicks, 1);      // the button keeps the touch: released over it
    EXPECT_FLOAT_EQ(contentY(), -800);
}

TEST_F(UiScroll, ContentStaysInBoundsAndReportsEachEdgeOnce) {
    view->setInertiaScrollEnabled(false);
    // The content is already at -800, so none of the four moves can shift it. They all push
    // against the same edge, yet one event is reported.
    drag(200, 100, 200, 50);  // pulling down at the top
    EXPECT_FLOAT_EQ(contentY(), -800);
    EXPECT_EQ(count(ScrollViewEventType::SCROLL_TO_TOP), 1);
    // Eight steps of 250. The content needs 800 to reach the bottom, so the fourth step hits the
    // edge and the other four push against it without a second event.
    drag(200, 0, 200, 2000, 8);  // far past the bottom
    EXPECT_FLOAT_EQ(contentY(), 0);
    EXPECT_EQ(count(ScrollViewEventType::SCROLL_TO_BOTTOM), 1);
    EXPECT_EQ(count(ScrollViewEventType::SCROLL_TO_TOP), 1);
}

TEST_F(UiScroll, PercentagesRunFromTopToBottom) {
    const struct {
        // The expected y is -800 + 800 * percent / 100, so 25 gives -600. Values outside 0 to 100
        // are held at the nearer end.
        float percent, y;
    } cases[] = {{0, -800}, {25, -600}, {100, 0}, {150, 0}, {-5, -800}};
    for (const auto& c : cases) {
        view->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(contentY(), c.y) << c.percent;
    }
    view->jumpToTop();
    EXPECT_FLOAT_EQ(contentY(), -800);
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(contentY(), 0);
    EXPECT_TRUE(scrollEvents.empty());  // jumps by code report nothing

    // Starts from the bottom, where jumpToBottom left the view. Unlike the jumps, this animated
    // scroll reports its events. After 15 frames it must be under way, and after 45 it must have
    // finished.
    view->scrollToTop(0.5f);
    frames(15);
    EXPECT_GT(contentY(), -800);
    EXPECT_LT(contentY(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(contentY(), -800);
    EXPECT_EQ(count(ScrollViewEventType::AUTOSCROLL_ENDED), 1);
    EXPECT_EQ(count(ScrollViewEventType::SCROLL_TO_TOP), 1);
}

TEST_F(UiScroll, AFlickGlidesOnAndStopsAtTheEdge) {
    touch(Phase::Began, 200, 100);
    for (int i = 1; i <= 4; ++i) {
        // A frame passes after each move, so the finger travels 30 per frame. Four moves give -800
        // + 120 = -680 at release.
        touch(Phase::Moved, 200, 100 + 30.0f * i);
        frame();
    }
    touch(Phase::Ended, 200, 220);
    const float released = contentY();
    EXPECT_FLOAT_EQ(released, -680);
    frames(10);
    EXPECT_GT(contentY(), released);
    // Long enough for the glide to die out. The content may stop at the edge or short of it, so
    // the check is that it never ends beyond 0.
    frames(600);
    EXPECT_LE(contentY(), 0);
    EXPECT_FALSE(view->isScrolling());

    // A new touch stops a glide.
    view->jumpToTop();
    drag(200, 100, 200, 300);
    frame();
    touch(Phase::Began, 200, 300);
    // Read after the new touch has begun, so any movement in the next five frames would mean the
    // glide went on under the finger.
    const float held = contentY();
    frames(5);
    EXPECT_FLOAT_EQ(contentY(), held);
    touch(Phase::Ended, 200, 300);
}

TEST_F(UiScroll, AButtonScrolledOutOfTheViewTakesNoTouch) {
    view->setPositionY(100);          // the view covers y 100..500
    // Half way puts the inner container at -400, so the button's centre is at 100 - 400 + 1100 =
    // 800, well above the view's top edge at 500.
    view->jumpToPercentVertical(50);  // the button now sits at y 800
    const Vec2 where = button->convertToWorldSpace({100, 50});
    EXPECT_FLOAT_EQ(where.y, 800);
    // The tap hits the button's own rectangle exactly, so it is the view's bounds that must keep
    // the touch from it.
    tap(where.x, where.y);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiScroll, TheViewsOwnTapsClickAndItsDragsCancel) {
    int ownClicks = 0;
    Events own;
    view->addClickEventListener([&](Ref*) { ++ownClicks; });
    view->addTouchEventListener([&](Ref*, TouchEventType t) { own.push_back(t); });
    tap(50, 50);  // empty part of the view
    EXPECT_EQ(ownClicks, 1);
    own.clear();
    // x 50 lies left of the button, which starts at 100, so the view itself takes the touch. It
    // sees one MOVED before the drag turns into a scroll and cancels its own press.
    drag(50, 50, 50, 250);
    EXPECT_EQ(own,
              (Events{TouchEventType::BEGAN, TouchEventType::MOVED, TouchEventType::CANCELED}));
    EXPECT_EQ(ownClicks, 1);
    // Inertia is still on in this test, so a bound is used in place of the exact -600.
    EXPECT_LT(contentY(), -590);
}

// ---- list views -----------------------------------------------------------------

class UiList : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        list = ListView::create();
        list->setContentSize({300, 250});
        list->setItemsMargin(10);
        // The index is read while the event is being handled, so each entry pairs the event with
        // the selection at that moment.
        list->addEventListener([this](Ref*, ListViewEventType t) {
            selections.push_back({t, list->getCurSelectedIndex()});
        });
        scene->addChild(list);
    }
    // The touch flag decides who receives a tap on the item: the item itself, or the list behind
    // it.
    RefPtr<Widget> item(float width, float height, bool touch = false) {
        auto w = Layout::create();
        w->setContentSize({width, height});
        w->setTouchEnabled(touch);
        return w;
    }

    RefPtr<ListView> list;
    std::vector<std::pair<ListViewEventType, int>> selections;
};

TEST_F(UiList, ItemsRunFromTheTopWithMarginsAndGravity) {
    for (float w : {100.0f, 200.0f, 300.0f}) list->pushBackCustomItem(item(w, 100));
    // 3 x 100 + 2 x 10 = 320 of content in a 250 high view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 320));
    // Items are centred by default: (300 - 100) / 2 = 100. Going down from the top, y is 320 - 100
    // = 220, then 110 less for each further item.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(100, 220));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 110));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -70);  // showing the top

    list->setGravity(ListViewGravity::LEFT);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionX(), 0);
    list->setGravity(ListViewGravity::RIGHT);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionX(), 200);

    // The content grows by 50 plus a margin of 10 to 380, so the new first item sits at 380 - 50 =
    // 330 and the old first one keeps its 220.
    list->insertCustomItem(item(300, 50), 0);
    EXPECT_EQ(list->getItems().size(), 4u);
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 330);
    EXPECT_FLOAT_EQ(list->getItem(1)->getPositionY(), 220);

    // Two items of 100 remain, 210 with the margin. The container stays at 250, and items still
    // hang from its top, so the first is at 250 - 100 = 150.
    list->removeItem(0);
    list->removeLastItem();
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 250));  // never smaller than the view
    EXPECT_FLOAT_EQ(list->getItem(0)->getPositionY(), 150);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(UiList, HorizontalListsRunFromTheLeft) {
    list->setDirection(ScrollViewDirection::HORIZONTAL);
    list->setGravity(ListViewGravity::TOP);
    list->pushBackCustomItem(item(200, 100));
    list->pushBackCustomItem(item(200, 50));
    // Widths add up to 200 + 10 + 200 = 410. With TOP gravity, y is 250 minus the item's height:
    // 150 and 200.
    EXPECT_EQ(list->getInnerContainerSize(), Size(410, 250));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 150));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(210, 200));
}

TEST_F(UiList, TappingAnItemSelectsItButDraggingDoesNot) {
    list->pushBackCustomItem(item(300, 100, true));
    list->pushBackCustomItem(item(300, 100));  // not touch enabled: the list takes the touch
    list->pushBackCustomItem(item(300, 100, true));
    // On screen (content at y -70): item 0 at y 150..250, item 1 at 40..140.
    tap(150, 200);
    // This item takes no touches, so the list has to work out index 1 from where the tap fell.
    tap(150, 90);
    using E = ListViewEventType;
    EXPECT_EQ(selections, (std::vector<std::pair<E, int>>{{E::ON_SELECTED_ITEM_START, 0},
                                                          {E::ON_SELECTED_ITEM_END, 0},
                                                          {E::ON_SELECTED_ITEM_START, 1},
                                                          {E::ON_SELECTED_ITEM_END, 1}}));
    selections.clear();
    // The press on item 0 reports the start. The drag then scrolls, so no end follows.
    drag(150, 200, 150, 100);
    EXPECT_EQ(selections, (std::vector<std::pair<E, int>>{{E::ON_SELECTED_ITEM_START, 0}}));
}

// ---- page views -----------------------------------------------------------------

class UiPages : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        pages = PageView::create();
        pages->setContentSize({600, 400});
        pages->addEventListener([this](Ref*, PageViewEventType) { ++turns; });
        // The pages are added without a size of their own; the view gives them its 600 x 400.
        for (int i = 0; i < 3; ++i) pages->addPage(Layout::create());
        scene->addChild(pages);
    }
    RefPtr<PageView> pages;
    int turns = 0;
};

TEST_F(UiPages, PagesTakeTheViewsSizeSideBySide) {
    EXPECT_EQ(pages->getPage(2)->getContentSize(), Size(600, 400));
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(1200, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(1800, 400));
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
}

TEST_F(UiPages, ASwipeTurnsOnePageAndAShortOneSpringsBack) {
    drag(500, 200, 300, 200);  // 200 to the left: more than a sixth of the width
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    // Checked before any frame runs: the turn is decided and reported at release, and the
    // following 30 frames merely carry the container to -600.
    EXPECT_EQ(turns, 1);
    frames(30);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -600);

    drag(300, 200, 350, 200);  // 50 to the right: too short
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -600);

    drag(100, 200, 500, 200);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    drag(500, 200, 400, 200);  // right of the first page there is nothing
    // Long enough to turn a page, but there is none before the first.
    drag(300, 200, 500, 200);
    frames(30);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    // One turn forward and one back. The short swipe and the two drags at the first page added
    // nothing.
    EXPECT_EQ(turns, 2);
}

TEST_F(UiPages, PagesTurnedByCodeReportNothing) {
    int clicks = 0;
    pages->addClickEventListener([&](Ref*) { ++clicks; });
    tap(300, 200);
    EXPECT_EQ(clicks, 1);
    pages->scrollToPage(2);
    frames(30);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -1200);
    // An index past the end is held at the last page, 2.
    pages->setCurrentPageIndex(7);
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    // Removing the current last page falls back to page 1 and moves the container to -600 at once,
    // with no frames in between.
    pages->removePageAtIndex(2);
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(pages->getInnerContainerPosition().x, -600);
    EXPECT_EQ(turns, 0);
}

}  // namespace
