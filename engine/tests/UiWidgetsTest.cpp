// The widgets' own behaviour: finding widgets under a root, nine-slice and
// bar drawing, button looks, clipping and drawing order, sliders and check
// boxes.
#include "UiTestSupport.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class UiWidgets : public UiTest {
  protected:
    // Visits the node from an identity transform, so the recorded `world` rectangles are in the
    // space of the node's parent, and the node need not be on a scene. Every call returns a new
    // recording, so looks from before and after a change never mix.
    RecordingRenderer draw(Node* node) {
        RecordingRenderer r;
        node->visit(r, AffineTransform::identity(), 1.0f);
        return r;
    }
};

TEST_F(UiWidgets, SeekFindsWidgetsAnywhereUnderTheRootAndTheRootItself) {
    auto root = Layout::create();
    root->setTag(1);
    root->setName("m_root");
    // It shares tag 35 and the name "row" with the button further down and is reached on the way
    // to it, so a search that ignored the node's kind would stop here.
    auto plain = Node::create();  // not a widget: searched through, never returned
    plain->setTag(35);
    plain->setName("row");
    root->addChild(plain);
    auto scroll = ScrollView::create();
    plain->addChild(scroll);
    auto deep = Button::create();
    deep->setTag(35);
    deep->setName("row");
    scroll->addChild(deep);  // lives in the inner container

    EXPECT_EQ(Helper::seekWidgetByTag(root, 1), root.get());
    EXPECT_EQ(Helper::seekWidgetByName(root, "m_root"), root.get());
    EXPECT_EQ(Helper::seekWidgetByTag(root, 35), deep.get());
    EXPECT_EQ(Helper::seekWidgetByName(root, "row"), deep.get());
    EXPECT_EQ(Helper::seekWidgetByTag<Button>(root, 35), deep.get());
    // The template argument filters by type: tag 35 belongs to a Button, so asking for an
    // ImageView gives null rather than a wrongly cast pointer.
    EXPECT_EQ(Helper::seekWidgetByTag<ImageView>(root, 35), nullptr);  // another kind
    EXPECT_EQ(Helper::seekWidgetByName(root, "nobody"), nullptr);
    // A null root is allowed and finds nothing.
    EXPECT_EQ(Helper::seekWidgetByTag(nullptr, 1), nullptr);
}

TEST_F(UiWidgets, NineSlicedPicturesKeepTheirCorners) {
    picture("frame.png", 30, 30);
    auto frame = ImageView::create("frame.png");
    EXPECT_EQ(frame->getContentSize(), Size(30, 30));
    // The insets name the stretchable middle of the picture. In a 30 x 30 picture this leaves 10
    // on every side, so both columns and rows split 10, 10, 10.
    frame->setCapInsets(Rect(10, 10, 10, 10));
    frame->setContentSize({100, 60});
    frame->setAnchorPoint({0, 0});
    const auto calls = draw(frame).of("texture");
    // The pieces come row by row from the top left, so index 0 is a corner, 4 the centre and 8 the
    // opposite corner.
    ASSERT_EQ(calls.size(), 9u);
    // Top-left corner: picture (0,0)-(10,10) at the top-left of the widget.
    EXPECT_EQ(calls[0].source, Rect(0, 0, 10, 10));
    // Picture y counts down from the top while world y counts up from the bottom, so the top row
    // starts at 60 - 10 = 50.
    EXPECT_EQ(calls[0].world, Rect(0, 50, 10, 10));
    // Centre: stretched both ways.
    EXPECT_EQ(calls[4].source, Rect(10, 10, 10, 10));
    // The corners keep their size and the centre takes the rest: 100 - 10 - 10 = 80 wide and 60 -
    // 10 - 10 = 40 high.
    EXPECT_EQ(calls[4].world, Rect(10, 10, 80, 40));
    // Bottom-right corner.
    EXPECT_EQ(calls[8].source, Rect(20, 20, 10, 10));
    EXPECT_EQ(calls[8].world, Rect(90, 0, 10, 10));

    // Smaller than its caps: the caps shrink, nothing is drawn outside.
    frame->setContentSize({10, 10});
    for (const auto& c : draw(frame).of("texture")) {
        EXPECT_LE(c.world.getMaxX(), 10.001f);
        EXPECT_LE(c.world.getMaxY(), 10.001f);
    }
}

TEST_F(UiWidgets, BarsShowTheirPercentageFromEitherSide) {
    picture("bar.png", 200, 20);
    auto bar = LoadingBar::create("bar.png", 25);
    bar->setAnchorPoint({0, 0});
    auto calls = draw(bar).of("texture");
    ASSERT_EQ(calls.size(), 1u);
    // 25 percent of 200 is 50. Source and world shrink together, so the picture is cut, not
    // squeezed.
    EXPECT_EQ(calls[0].source, Rect(0, 0, 50, 20));
    EXPECT_EQ(calls[0].world, Rect(0, 0, 50, 20));
    bar->setDirection(LoadingBarDirection::RIGHT);
    calls = draw(bar).of("texture");
    // Filled from the right, the visible part starts at 200 - 50 = 150, again in both the picture
    // and the world.
    EXPECT_EQ(calls[0].source, Rect(150, 0, 50, 20));
    EXPECT_EQ(calls[0].world, Rect(150, 0, 50, 20));
    // Values past the end are clamped, so the getter gives 100 and not 140.
    bar->setPercent(140);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    bar->setPercent(0);
    // An empty bar makes no draw call at all, not one of zero width.
    EXPECT_TRUE(draw(bar).of("texture").empty());
}

TEST_F(UiWidgets, ButtonLooksFollowPressAndDisable) {
    picture("b.png", 100, 40);
    picture("b_off.png", 100, 40);
    auto button = Button::create("b.png");
    button->setAnchorPoint({0, 0});
    scene->addChild(button);
    // Draws afresh on each call, so every check sees the button's present state. `at(0)` throws if
    // nothing was drawn.
    auto drawn = [&] { return draw(button).of("texture").at(0); };
    EXPECT_EQ(drawn().world, Rect(0, 0, 100, 40));

    touch(Phase::Began, 50, 20);  // no pressed picture: a slight zoom
    EXPECT_GT(drawn().world.size.width, 100);
    // The zoom grows about the middle: the centre stays at 50 although the anchor is the corner,
    // where plain scaling would have moved it.
    EXPECT_FLOAT_EQ(drawn().world.getMidX(), 50);
    touch(Phase::Ended, 50, 20);
    EXPECT_EQ(drawn().world, Rect(0, 0, 100, 40));

    button->setEnabled(false);  // no disabled picture: greyed
    EXPECT_LT(drawn().color.r, 255);
    // Loaded while the button is already disabled, the picture takes effect at once and replaces
    // the greying, so the colour is full again.
    button->loadTextureDisabled("b_off.png");
    EXPECT_EQ(drawn().color.r, 255);
    button->setEnabled(true);
    EXPECT_EQ(drawn().color.r, 255);
}

TEST_F(UiWidgets, PanelsDrawTheirLookUnderEveryChildAndClipTheChildren) {
    auto panel = Layout::create();
    panel->setContentSize({200, 100});
    panel->setBackGroundColor({10, 20, 30});
    panel->setBackGroundColorOpacity(128);
    panel->setClippingEnabled(true);
    picture("s.png", 4, 4);
    auto behind = Sprite::create("s.png");
    // A child below depth 0 is normally drawn before its parent's own content, so this is the case
    // in which the background could end up on top.
    panel->addChild(behind, -1);
    const auto calls = draw(panel).calls;
    // Four calls in order: the fill comes before the clip, and the child is drawn between clip and
    // unclip. An unclip left out would go on cutting whatever is drawn next.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].kind, "fill");  // the background, even under a child at depth -1
    EXPECT_EQ(calls[0].color, (Color4B{10, 20, 30, 128}));
    EXPECT_EQ(calls[1].kind, "clip");
    EXPECT_EQ(calls[1].world, Rect(0, 0, 200, 100));
    EXPECT_EQ(calls[2].kind, "texture");
    EXPECT_EQ(calls[3].kind, "unclip");
}

TEST_F(UiWidgets, SlidersFollowTheFingerAndReportOnlyUserMoves) {
    picture("bar.png", 200, 20);
    picture("ball.png", 30, 30);
    auto slider = Slider::create("bar.png", "ball.png");
    slider->setPosition(300, 300);  // the bar spans x 200..400
    std::vector<float> reported;
    slider->addEventListener([&](Ref* s, SliderEventType t) {
        if (t == SliderEventType::ON_PERCENTAGE_CHANGED) {
            reported.push_back(static_cast<Slider*>(s)->getPercent());
        }
    });
    scene->addChild(slider);
    slider->setPercent(10);  // by code: not reported
    // The percentage is (x - 200) / 200: x 250 gives 25 on the press itself, x 350 gives 75, and x
    // 500 is clamped to 100. The release at the same place adds no report.
    touch(Phase::Began, 250, 300);
    touch(Phase::Moved, 350, 330);  // off the bar: still dragging
    touch(Phase::Moved, 500, 330);
    touch(Phase::Ended, 500, 330);
    EXPECT_EQ(reported, (std::vector<float>{25, 75, 100}));
    // The ball stands out of the bar and can be grabbed there.
    touch(Phase::Began, 400, 312);
    touch(Phase::Ended, 400, 312);
    EXPECT_EQ(reported.size(), 4u);
}

TEST_F(UiWidgets, SlidersInsideScrollViewsKeepTheirDrags) {
    auto view = ScrollView::create();
    view->setDirection(ScrollViewDirection::HORIZONTAL);
    view->setContentSize({600, 200});
    // The content is 1200 wider than the view, so the view has room to scroll sideways and would
    // move if it took over the drag.
    view->setInnerContainerSize({1800, 200});
    scene->addChild(view);
    picture("bar.png", 200, 20);
    auto slider = Slider::create("bar.png");
    slider->setPosition(300, 100);
    view->addChild(slider);
    // The bar spans x 200..400, so ending at 380 gives 180 / 200 = 90 percent. The drag runs 160
    // units along the view's own direction, where the two could compete for it.
    drag(220, 100, 380, 100);
    EXPECT_FLOAT_EQ(slider->getPercent(), 90);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, 0);
}

TEST_F(UiWidgets, CheckBoxesToggleOnReleaseInside) {
    picture("box.png", 40, 40);
    auto box = CheckBox::create("box.png", "box.png");
    box->setPosition(100, 100);
    std::vector<CheckBoxEventType> events;
    box->addEventListener([&](Ref*, CheckBoxEventType t) { events.push_back(t); });
    scene->addChild(box);
    tap(100, 100);
    EXPECT_TRUE(box->isSelected());
    touch(Phase::Began, 100, 100);
    touch(Phase::Ended, 300, 300);  // released outside: no change
    EXPECT_TRUE(box->isSelected());
    // The box spans 80..120, so this counts as inside and clears the box. The events are therefore
    // one SELECTED and one UNSELECTED, with nothing from the release outside.
    tap(110, 110);
    box->setSelected(true);  // by code: no event
    EXPECT_EQ(events, (std::vector<CheckBoxEventType>{CheckBoxEventType::SELECTED,
                                                      CheckBoxEventType::UNSELECTED}));
    EXPECT_EQ(draw(box).of("texture").size(), 2u);  // box and cross
}

}  // namespace
