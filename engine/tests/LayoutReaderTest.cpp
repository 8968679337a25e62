// The JSON layout loader: nested panels, tags, names, pictures, texts,
// visibility, z-order and the kind-specific properties; and files that are
// missing, malformed or partly wrong.
#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

class LayoutReader : public UiTest {
  protected:
    RefPtr<Widget> load(const std::string& name) {
        return GUIReader::getInstance()->widgetFromJsonFile(name);
    }
    // The pointer is borrowed from the tree, so the root must stay alive while it is used. The
    // check is EXPECT because gtest's fatal checks work only in functions that return void; a
    // missing widget records a failure and gives null.
    template <typename T>
    T* byName(Widget* root, const std::string& name) {
        T* w = Helper::seekWidgetByName<T>(root, name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

// The root, "panel" and "inner" name no kind and are built as panels. The root gives no size
// either, which tests the default, while "title" stands before "btn_close" although its z is
// higher, which tests the sorting.
const char* const kMenu = R"({
  "name": "m_root",
  "_note": "fields starting with an underscore are comments",
  "children": [
    {"name": "bg", "kind": "Image", "image": "menu/bg.png", "pos": ["50%", "50%"], "z": -1},
    {"name": "panel", "tag": 213, "pos": [60, 200], "size": [600, 800],
     "bgColor": "#202830", "bgOpacity": 200, "clip": true,
     "children": [
       {"name": "inner", "tag": 1208, "size": ["100%", 300], "visible": false,
        "children": [
          {"kind": "Button", "tag": 1212, "name": "btn_tap", "normal": "menu/btn.png",
           "pressed": "menu/btn_on.png", "title": "点击", "titleSize": 30,
           "titleColor": [255, 240, 200], "pos": [150, 150]}
        ]},
       {"kind": "Text", "name": "title", "text": "设置", "fontSize": 40, "color": "#ffcc00",
        "pos": [300, 760], "size": [400, 60], "align": "center", "z": 5},
       {"kind": "Button", "tag": 1027, "name": "btn_close", "normal": "menu/close.png",
        "pos": [560, 760], "anchor": [1, 1], "scale": 0.8, "rotation": 45, "opacity": 128,
        "z": 3, "enabled": false}
     ]}
  ]
})";

TEST_F(LayoutReader, BuildsNestedPanelsWithTagsNamesPicturesTextsVisibilityAndOrder) {
    // The pictures must exist before the load, because "bg" and "btn_tap" have no size of their
    // own and take it from their picture.
    picture("menu/bg.png", 720, 1280);
    picture("menu/btn.png", 120, 60);
    picture("menu/btn_on.png", 120, 60);
    picture("menu/close.png", 48, 40);
    resource("menu/menu_1.json", kMenu);
    // Created before the load, so that it captures what the reader reports.
    platform_test::LogCapture log;
    auto root = load("menu/menu_1.json");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    EXPECT_EQ(root->getName(), "m_root");
    EXPECT_EQ(root->getContentSize(), Size(720, 1280));  // a root panel fills the design area
    auto* bg = byName<ImageView>(root, "bg");
    EXPECT_EQ(bg->getContentSize(), Size(720, 1280));  // from the picture
    // Half of the root's 720 by 1280.
    EXPECT_EQ(bg->getPosition(), Vec2(360, 640));      // percentages of the parent
    EXPECT_EQ(bg->getLocalZOrder(), -1);

    auto* panel = Helper::seekWidgetByTag<Layout>(root, 213);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), root.get());
    EXPECT_EQ(panel->getAnchorPoint(), Vec2(0, 0));  // panels: bottom-left
    // Two hex digits for each of red, green and blue; the opacity comes from its own field.
    EXPECT_EQ(panel->getBackGroundColor(), (Color3B{0x20, 0x28, 0x30}));
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);
    EXPECT_TRUE(panel->isClippingEnabled());

    auto* inner = Helper::seekWidgetByTag(root, 1208);
    // A size may mix forms: "100%" of the panel's width of 600, and a plain 300 for the height.
    EXPECT_EQ(inner->getContentSize(), Size(600, 300));
    EXPECT_FALSE(inner->isVisible());
    auto* tapButton = Helper::seekWidgetByTag<Button>(root, 1212);
    ASSERT_NE(tapButton, nullptr);
    EXPECT_EQ(tapButton->getParent(), inner);
    EXPECT_EQ(tapButton->getContentSize(), Size(120, 60));
    EXPECT_EQ(tapButton->getAnchorPoint(), Vec2(0.5f, 0.5f));  // other widgets: centre
    EXPECT_EQ(tapButton->getPressedFile(), "menu/btn_on.png");
    EXPECT_EQ(tapButton->getTitleText(), "点击");
    EXPECT_EQ(tapButton->getTitleFontSize(), 30);
    EXPECT_EQ(tapButton->getTitleColor(), (Color3B{255, 240, 200}));

    auto* title = byName<Text>(root, "title");
    EXPECT_EQ(title->getString(), "设置");
    EXPECT_EQ(title->getFontSize(), 40);
    // The given size wins over the extent of the text itself.
    EXPECT_EQ(title->getContentSize(), Size(400, 60));  // the text area
    EXPECT_EQ(title->getTextHorizontalAlignment(), TextHAlignment::Center);
    // The colour "#ffcc00" carries no alpha, so the text becomes fully opaque.
    EXPECT_EQ(title->getTextColor(), (Color4B{255, 0xcc, 0, 255}));

    auto* close = byName<Button>(root, "btn_close");
    EXPECT_EQ(close->getAnchorPoint(), Vec2(1, 1));
    EXPECT_FLOAT_EQ(close->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(close->getRotation(), 45);
    EXPECT_EQ(close->getOpacity(), 128);
    EXPECT_FALSE(close->isEnabled());

    // Drawing order among siblings follows z, then the order in the file.
    panel->sortAllChildren();
    std::vector<std::string> order;
    for (const auto& child : panel->getChildren()) order.push_back(child->getName());
    // "inner" gives no z and counts as 0, "btn_close" has 3 and "title" 5. The file order would
    // have put "title" second.
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "btn_close", "title"}));
}

TEST_F(LayoutReader, ALoadedButtonActsOnReleaseInside) {
    resource("b.json", R"({"children": [
        {"kind": "Button", "name": "btn_ok", "size": [200, 80], "pos": [360, 400]}]})");
    auto root = load("b.json");
    // Touches are dispatched through the running scene, so the loaded tree has to be part of it
    // before the button can react.
    scene->addChild(root);
    int clicks = 0;
    Helper::seekWidgetByName(root, "btn_ok")->addClickEventListener([&](Ref*) { ++clicks; });
    tap(360, 400);
    // The button is 200 by 80 around (360, 400), so it spans x from 260 to 460. The press starts
    // inside and is released at 600, outside, and must not count; the one click comes from the tap
    // before it.
    touch(Phase::Began, 360, 400);
    touch(Phase::Ended, 600, 400);
    EXPECT_EQ(clicks, 1);
}

TEST_F(LayoutReader, EveryKindTakesItsOwnProperties) {
    picture("p/box.png", 40, 40);
    picture("p/bar.png", 300, 20);
    picture("p/digits.png", 100, 20);
    // One widget of each kind with the fields that only it understands. The list items and pages
    // leave out some fields on purpose, to show what they take from their container or from
    // defaults.
    resource("all.json", R"({"size": [720, 1280], "children": [
      {"kind": "ScrollView", "name": "scroll", "size": [400, 300], "direction": "horizontal",
       "innerSize": [1200, 300], "inertia": false,
       "children": [{"kind": "Panel", "name": "in_scroll", "size": [10, 10]}]},
      {"kind": "ListView", "name": "list", "size": [300, 400], "margin": 20, "gravity": "left",
       "children": [{"size": [100, 100]}, {"size": [200, 100]}]},
      {"kind": "PageView", "name": "pages", "size": [600, 400],
       "children": [{"name": "page0"}, {"name": "page1"}]},
      {"kind": "CheckBox", "name": "check", "box": "p/box.png", "cross": "p/box.png",
       "selected": true},
      {"kind": "Slider", "name": "slider", "bar": "p/bar.png", "progress": "p/bar.png",
       "ball": "p/box.png", "percent": 30},
      {"kind": "LoadingBar", "name": "loading", "image": "p/bar.png", "percent": 75,
       "direction": "right"},
      {"kind": "TextAtlas", "name": "digits", "text": "0123", "charMap": "p/digits.png",
       "itemSize": [10, 20], "startChar": "0"},
      {"kind": "TextField", "name": "field", "placeholder": "名字", "maxLength": 15,
       "password": true, "text": "一二三四五六", "size": [300, 50]}
    ]})");
    platform_test::LogCapture log;
    auto root = load("all.json");
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();

    auto* scroll = byName<ScrollView>(root, "scroll");
    EXPECT_EQ(scroll->getDirection(), ScrollViewDirection::HORIZONTAL);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(1200, 300));
    EXPECT_FALSE(scroll->isInertiaScrollEnabled());
    // Children of a scroll view go into its inner container, which is the part that moves, and not
    // directly under the view.
    EXPECT_EQ(byName<Layout>(root, "in_scroll")->getParent(), scroll->getInnerContainer());

    auto* list = byName<ListView>(root, "list");
    ASSERT_EQ(list->getItems().size(), 2u);
    // Items stack from the top of the 400 high list: the first covers 300 to 400, the margin of 20
    // goes down to 280, and the second, 100 high, has its bottom at 180. Left gravity gives x = 0.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 180));
    EXPECT_EQ(list->getGravity(), ListViewGravity::LEFT);

    auto* pages = byName<PageView>(root, "pages");
    ASSERT_EQ(pages->getPages().size(), 2u);
    EXPECT_EQ(pages->getPage(1)->getName(), "page1");
    // The page states no size and is given that of the page view.
    EXPECT_EQ(pages->getPage(1)->getContentSize(), Size(600, 400));

    EXPECT_TRUE(byName<CheckBox>(root, "check")->isSelected());
    EXPECT_FLOAT_EQ(byName<Slider>(root, "slider")->getPercent(), 30);
    // Without a size the slider takes that of its bar picture.
    EXPECT_EQ(byName<Slider>(root, "slider")->getContentSize(), Size(300, 20));
    auto* loading = byName<LoadingBar>(root, "loading");
    EXPECT_FLOAT_EQ(loading->getPercent(), 75);
    EXPECT_EQ(loading->getDirection(), LoadingBarDirection::RIGHT);
    auto* digits = byName<TextAtlas>(root, "digits");
    EXPECT_EQ(digits->getString(), "0123");
    // Four characters of 10 by 20 each, side by side.
    EXPECT_EQ(digits->getContentSize(), Size(40, 20));
    auto* field = byName<TextField>(root, "field");
    EXPECT_EQ(field->getMaxLength(), 15);
    EXPECT_TRUE(field->isPasswordEnabled());
    // Each of these characters takes three bytes in UTF-8, so six need 18 and the limit leaves
    // exactly five, with none cut in half.
    EXPECT_EQ(field->getString(), "一二三四五");  // cut to 15 bytes
    EXPECT_EQ(field->getPlaceHolder(), "名字");
}

// The caller gets a usable panel whatever is wrong with the file, so it need not test for null,
// and the single log line names both the file and the reason.
TEST_F(LayoutReader, BrokenFilesGiveAnEmptyPanelAndOneErrorLine) {
    const struct {
        const char* name;
        const char* content;  // null: no file at all
        // A part of the reason that must appear in the error. It is kept short so that the rest of
        // the wording may change.
        const char* mentions;
    } cases[] = {
        {"missing.json", nullptr, "not found"},
        {"malformed.json", R"({"name": "x", "children": [ {"kind": "Button",, }]})", "line 1"},
        {"truncated.json", "{\"name\": \"m_root\", \"children\": [{\"kind\": \"Te", "JSON"},
        {"empty.json", "", "JSON"},
        {"array.json", "[1, 2, 3]", "one widget object"},
        {"unknown_root.json", R"({"kind": "Spinner"})", "Spinner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null content registers nothing, so the load meets a file that does not exist; an empty
        // string registers a file with no text in it.
        if (c.content) resource(c.name, c.content);
        // A new capture for each case keeps the count of one error apart from the earlier cases.
        platform_test::LogCapture log;
        RefPtr<Widget> root = load(c.name);
        ASSERT_NE(root, nullptr);
        // Holds for the unknown root kind as well: "Spinner" cannot be built, so a plain panel
        // stands in for it.
        EXPECT_NE(dynamic_cast<Layout*>(root.get()), nullptr);
        EXPECT_EQ(root->getChildrenCount(), 0u);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(c.name), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.mentions), std::string::npos) << log.errors()[0];
    }
}

TEST_F(LayoutReader, WrongPartsAreReportedOneLineEachAndSkipped) {
    // Well-formed JSON with nine mistakes: one in "spin", two in "btn_a", three in "label", a
    // string where a widget belongs, a child of "deep" whose kind is a number, and an opacity out
    // of range in "btn_b".
    resource("partly.json", R"({"name": "m_root", "children": [
      {"kind": "Spinner", "name": "spin"},
      {"kind": "Button", "name": "btn_a", "tag": "seven", "size": [100, 50], "pos": [10, 20],
       "posx": 3},
      {"kind": "Text", "name": "label", "text": 42, "visible": "no", "color": "#12345"},
      "not a widget",
      {"name": "deep", "children": [{"kind": 7}]},
      {"kind": "Button", "name": "btn_b", "opacity": 300, "tag": 9}
    ]})");
    platform_test::LogCapture log;
    auto root = load("partly.json");
    const auto errors = log.errors();
    // Fatal, because the loop below reads nine entries by index.
    ASSERT_EQ(errors.size(), 9u);
    // Errors come in file order. A part that has no usable name is identified by its parent and
    // its index from zero, so "m_root/[3]" is the fourth child.
    const char* expected[] = {"spin: unknown kind \"Spinner\"",
                              "btn_a: field \"tag\" should be an integer",
                              "btn_a: unknown field \"posx\"",
                              "label: field \"text\" should be a string",
                              "label: field \"visible\" should be true or false",
                              "label: field \"color\" should be a colour",
                              "m_root/[3]: a widget should be an object",
                              "deep/[0]: field \"kind\" should be a string",
                              "btn_b: field \"opacity\" should be an integer from 0 to 255"};
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
        // Each line begins with the file name, so a message can be traced when many layouts are
        // loaded.
        EXPECT_EQ(errors[i].rfind("layout partly.json: ", 0), 0u) << errors[i];
    }
    // What was right is still there.
    auto* a = Helper::seekWidgetByName(root, "btn_a");
    ASSERT_NE(a, nullptr);
    // A rejected field leaves the default in place, while the valid position beside it is still
    // applied.
    EXPECT_EQ(a->getTag(), Node::kInvalidTag);
    EXPECT_EQ(a->getPosition(), Vec2(10, 20));
    EXPECT_TRUE(Helper::seekWidgetByName(root, "label")->isVisible());
    // Found by its tag, so the tag was applied although the opacity of 300 was refused. The
    // opacity stays at the default of 255 and is not clamped.
    EXPECT_EQ(Helper::seekWidgetByTag(root, 9)->getOpacity(), 255);
    // An unknown kind drops the whole widget; a wrong field drops only that field.
    EXPECT_EQ(Helper::seekWidgetByName(root, "spin"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "deep")->getChildrenCount(), 0u);
}

TEST_F(LayoutReader, AHostileNestingDepthIsRefused) {
    std::string deep;
    // Every opened object and array is closed again below, so the text is valid JSON and only its
    // depth of 200 can be the reason for the refusal.
    for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 200; ++i) deep += "]}";
    platform_test::LogCapture log;
    auto root = GUIReader::getInstance()->widgetFromJsonString(deep, "deep.json");
    // As with other broken input, the result is a panel and one error, not a null pointer.
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("nested deeper"), std::string::npos);
}

// Numbers too large for the pixels they become (2^31 and beyond, or beyond
// the float range, which reads as infinity) are held at a limit and said so;
// nothing converts them to int unchecked.
TEST_F(LayoutReader, HugeNumbersAreHeldAtALimitAndReported) {
    picture("p/digits.png", 100, 20);
    // 1e39 lies beyond the largest float, about 3.4e38, while 3e9 fits a float but not a 32-bit
    // int, so both kinds of overflow are covered. The negative font size is a case of its own: it
    // falls back to the default and not to the upper limit.
    resource("huge.json", R"({"children": [
      {"kind": "Text", "name": "big", "text": "五", "fontSize": 2147483648,
       "size": [1e39, 3e9]},
      {"kind": "Text", "name": "endless", "text": "子", "fontSize": 1e39},
      {"kind": "TextField", "name": "field", "text": "棋", "fontSize": -1e39},
      {"kind": "Button", "name": "button", "title": "OK", "titleSize": 1e39},
      {"kind": "TextAtlas", "name": "digits", "text": "12", "charMap": "p/digits.png",
       "itemSize": [1e39, 20]},
      {"name": "far", "pos": ["1e300%", -1e39], "size": [1e39, 5], "clip": true}
    ]})");
    platform_test::LogCapture log;
    auto root = load("huge.json");
    // Being in the scene means the next frame draws these widgets, so the held values also pass
    // through the text and clipping code.
    scene->addChild(root);
    frame();  // drawn as well, clipping included

    auto* big = byName<Text>(root, "big");
    auto* endless = byName<Text>(root, "endless");
    // The exact limit is left open between 100 and 1024. What matters is that 2^31, 1e39 and the
    // button's title size all end at the same value.
    const float largestText = big->getFontSize();
    EXPECT_GT(largestText, 100.0f);
    EXPECT_LE(largestText, 1024.0f);
    EXPECT_EQ(endless->getFontSize(), largestText);
    EXPECT_LE(big->getTextAreaSize().width, 4096.0f);
    EXPECT_LE(big->getTextAreaSize().height, 4096.0f);
    EXPECT_EQ(byName<TextField>(root, "field")->getFontSize(), 24.0f)
        << "not positive: the default";
    EXPECT_EQ(byName<Button>(root, "button")->getTitleFontSize(), largestText);
    // Two characters, each at most 4096 wide.
    EXPECT_LE(byName<TextAtlas>(root, "digits")->getContentSize().width, 2 * 4096.0f);
    auto* far = Helper::seekWidgetByName(root, "far");
    ASSERT_NE(far, nullptr);
    // An infinite or undefined coordinate would spread to whatever is computed from it, so being
    // finite is the requirement here, not a certain value.
    EXPECT_TRUE(std::isfinite(far->getPosition().x) && std::isfinite(far->getPosition().y));
    EXPECT_TRUE(std::isfinite(far->getContentSize().width));

    const auto errors = log.errors();
    // One line for each field, even when both of its numbers are too large, as in the size of
    // "big". For "far" the size is reported before the position, although the file gives them the
    // other way round.
    const char* expected[] = {"big: field \"fontSize\"",     "big: field \"size\"",
                              "endless: field \"fontSize\"", "field: field \"fontSize\"",
                              "button: field \"titleSize\"", "digits: field \"itemSize\"",
                              "far: field \"size\"",         "far: field \"pos\""};
    // Fatal, so the loop never indexes past the expected entries; the message prints all the
    // errors to show which one is extra or absent.
    ASSERT_EQ(errors.size(), std::size(expected)) << ::testing::PrintToString(errors);
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_NE(errors[i].find(expected[i]), std::string::npos) << errors[i];
    }
}

}  // namespace
