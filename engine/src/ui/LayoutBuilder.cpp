/*
 * Builds a widget tree from JSON by recursion. For each object, build looks up the kind in kKinds,
 * lets that kind's function create the widget and read its special fields, then has readCommon
 * apply the shared ones. One Fields object serves all these reads, so it knows at the end which
 * keys nobody asked for. Children come last, because their percentages are resolved against the
 * finished parent's size. A bad field costs that field, and a bad widget costs itself and its
 * subtree, while its siblings are still built.
 */
#include "LayoutBuilder.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextField.h"

namespace engine::ui::layout {

using nlohmann::json;

namespace {

// Deeper trees are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 64;

Color3B rgb(const Color4B& c) {
    return {c.r, c.g, c.b};
}

// ---- kinds --------------------------------------------------------------------

void readPanel(Layout& w, Fields& f) {
    Color4B c;
    uint8_t opacity = 0;
    std::string s;
    Rect r;
    bool b = false;
    if (f.color("bgColor", c)) {
        w.setBackGroundColor(rgb(c));
        w.setBackGroundColorOpacity(c.a);
    }
    // Read after bgColor so that an explicit bgOpacity wins over the colour's alpha: "#ff000080"
    // sets 128, and a bgOpacity of 255 then replaces it.
    if (f.byte("bgOpacity", opacity)) w.setBackGroundColorOpacity(opacity);
    if (f.string("bgImage", s)) w.setBackGroundImage(s);
    if (f.rect("capInsets", r)) w.setBackGroundImageCapInsets(r);
    if (f.boolean("clip", b)) w.setClippingEnabled(b);
}

void readInertia(ScrollView& w, Fields& f) {
    bool b = false;
    if (f.boolean("inertia", b)) w.setInertiaScrollEnabled(b);
}

RefPtr<Widget> buildPanel(Fields& f) {
    auto w = Layout::create();
    readPanel(*w, f);
    return w;
}

RefPtr<Widget> buildScrollView(Fields& f) {
    auto w = ScrollView::create();
    readPanel(*w, f);
    readInertia(*w, f);
    int d = 0;
    Size s;
    // The index is cast straight to the enum, so this list must keep the order of
    // ScrollViewDirection's values. The same holds for the direction list in buildLoadingBar.
    if (f.choice("direction", {"none", "vertical", "horizontal", "both"}, d)) {
        w->setDirection(static_cast<ScrollViewDirection>(d));
    }
    if (f.size("innerSize", s)) w->setInnerContainerSize(s);
    return w;
}

RefPtr<Widget> buildListView(Fields& f) {
    auto w = ListView::create();
    int d = 0;
    // Direction comes first because the gravity lookup below asks the widget for it. The index is
    // mapped by hand, since this list lacks "none" and its positions differ from those in
    // buildScrollView.
    if (f.choice("direction", {"vertical", "horizontal"}, d)) {
        w->setDirection(d == 0 ? ScrollViewDirection::VERTICAL : ScrollViewDirection::HORIZONTAL);
    }
    readPanel(*w, f);
    readInertia(*w, f);
    float margin = 0;
    int g = 0;
    if (f.number("margin", margin)) w->setItemsMargin(margin);
    if (f.choice("gravity", {"left", "right", "center", "top", "bottom"}, g)) {
        const bool horizontal = w->getDirection() == ScrollViewDirection::HORIZONTAL;
        // Entries follow the order of the gravity names above. "center" means the cross axis, so
        // index 2 gives CENTER_HORIZONTAL in a vertical list and CENTER_VERTICAL in a horizontal
        // one.
        const ListViewGravity byName[] = {
            ListViewGravity::LEFT, ListViewGravity::RIGHT,
            horizontal ? ListViewGravity::CENTER_VERTICAL : ListViewGravity::CENTER_HORIZONTAL,
            ListViewGravity::TOP, ListViewGravity::BOTTOM};
        w->setGravity(byName[g]);
    }
    return w;
}

RefPtr<Widget> buildPageView(Fields& f) {
    auto w = PageView::create();
    readPanel(*w, f);
    return w;
}

RefPtr<Widget> buildImage(Fields& f) {
    auto w = ImageView::create();
    std::string s;
    Rect r;
    if (f.rect("capInsets", r)) w->setCapInsets(r);
    if (f.string("image", s)) w->loadTexture(s);
    return w;
}

RefPtr<Widget> buildButton(Fields& f) {
    auto w = Button::create();
    std::string normal, pressed, disabled, s;
    Rect r;
    float n = 0;
    Color4B c;
    if (f.rect("capInsets", r)) w->setCapInsets(r);
    // A failed read leaves its string untouched, so a missing or malformed texture name reaches
    // loadTextures as an empty string. The check box and the slider's ball use the same pattern.
    f.string("normal", normal);
    f.string("pressed", pressed);
    f.string("disabled", disabled);
    w->loadTextures(normal, pressed, disabled);
    if (f.string("title", s)) w->setTitleText(s);
    if (f.textSize("titleSize", n)) w->setTitleFontSize(n);
    if (f.color("titleColor", c)) w->setTitleColor(rgb(c));
    if (f.string("titleFont", s)) w->setTitleFontName(s);
    if (f.number("zoom", n)) w->setZoomScale(n);
    return w;
}

// Text settings shared by Text and TextField. The initial values are the defaults of the format:
// readTextLook ignores the results of its reads, because a missing or bad field leaves its member
// as it is here.
struct TextLook {
    std::string text, font;
    float fontSize = 24;
    Size area;
    TextHAlignment h = TextHAlignment::Left;
    TextVAlignment v = TextVAlignment::Top;
};

TextLook readTextLook(Fields& f) {
    TextLook look;
    f.string("text", look.text);
    f.string("font", look.font);
    f.textSize("fontSize", look.fontSize);
    // For these kinds "size" is the text box and has the lower limit kLargestTextBox. Their
    // entries in kKinds set sizeIsTextArea so that readCommon does not read it again as a content
    // size.
    f.size("size", look.area, kLargestTextBox);
    f.hAlign("align", look.h);
    f.vAlign("valign", look.v);
    return look;
}

RefPtr<Widget> buildText(Fields& f) {
    const TextLook look = readTextLook(f);
    return Text::create(look.text, look.font, look.fontSize, look.area, look.h, look.v);
}

RefPtr<Widget> buildTextAtlas(Fields& f) {
    auto w = TextAtlas::create();
    std::string text, charMap, start = "0";
    Size item;
    f.string("text", text);
    f.size("itemSize", item, kLargestTextBox);
    // The length is counted in bytes, so a character that takes several bytes in UTF-8 is refused
    // too. The read has already overwritten start by then, which is why the default has to be put
    // back.
    if (f.string("startChar", start) && start.size() != 1) {
        f.wrongType("startChar", "one character");
        start = "0";
    }
    // Text, cell size and start character are applied together, so they have no effect without a
    // charMap. The casts drop fractions: a cell 12.8 wide becomes 12.
    if (f.string("charMap", charMap)) {
        w->setProperty(text, charMap, static_cast<int>(item.width), static_cast<int>(item.height),
                       start[0]);
    }
    return w;
}

RefPtr<Widget> buildTextField(Fields& f) {
    const TextLook look = readTextLook(f);
    std::string placeholder, mark;
    f.string("placeholder", placeholder);
    auto w = TextField::create(placeholder, look.font, look.fontSize);
    // Both sides must be positive for the area to apply, so [200, 0] leaves the field's own sizing
    // alone.
    if (look.area.width > 0 && look.area.height > 0) w->setTextAreaSize(look.area);
    w->setTextHorizontalAlignment(look.h);
    w->setTextVerticalAlignment(look.v);
    Color4B c;
    int max = 0;
    bool b = false;
    if (f.color("placeholderColor", c)) w->setPlaceHolderColor(c);
    if (f.integer("maxLength", max)) {
        // A maxLength of 0 switches the limit off.
        w->setMaxLengthEnabled(max > 0);
        w->setMaxLength(max);
    }
    if (f.boolean("password", b)) w->setPasswordEnabled(b);
    if (f.string("passwordChar", mark)) w->setPasswordStyleText(mark);
    // The initial text is set last, once the length limit and password mode are in place.
    if (!look.text.empty()) w->setString(look.text);
    return w;
}

RefPtr<Widget> buildCheckBox(Fields& f) {
    auto w = CheckBox::create();
    std::string box, boxPressed, cross, boxDisabled, crossDisabled;
    bool selected = false;
    f.string("box", box);
    f.string("boxPressed", boxPressed);
    f.string("cross", cross);
    f.string("boxDisabled", boxDisabled);
    f.string("crossDisabled", crossDisabled);
    w->loadTextures(box, boxPressed, cross, boxDisabled, crossDisabled);
    if (f.boolean("selected", selected)) w->setSelected(selected);
    return w;
}

RefPtr<Widget> buildSlider(Fields& f) {
    auto w = Slider::create();
    std::string s, ball, ballPressed, ballDisabled;
    Rect r;
    float percent = 0;
    if (f.rect("capInsets", r)) w->setCapInsets(r);
    if (f.string("bar", s)) w->loadBarTexture(s);
    if (f.string("progress", s)) w->loadProgressBarTexture(s);
    f.string("ball", ball);
    f.string("ballPressed", ballPressed);
    f.string("ballDisabled", ballDisabled);
    w->loadSlidBallTextures(ball, ballPressed, ballDisabled);
    if (f.number("percent", percent)) w->setPercent(percent);
    return w;
}

RefPtr<Widget> buildLoadingBar(Fields& f) {
    auto w = LoadingBar::create();
    std::string s;
    Rect r;
    float percent = 0;
    int d = 0;
    if (f.rect("capInsets", r)) w->setCapInsets(r);
    if (f.string("image", s)) w->loadTexture(s);
    if (f.choice("direction", {"left", "right"}, d)) {
        w->setDirection(static_cast<LoadingBarDirection>(d));
    }
    if (f.number("percent", percent)) w->setPercent(percent);
    return w;
}

// One row of the kind table: the name used in the file, the function that creates the widget and
// reads its special fields, and whether that function has already used "size" as a text box. A new
// kind needs a row in kKinds to be found.
struct Kind {
    const char* name;
    RefPtr<Widget> (*build)(Fields&);
    bool sizeIsTextArea;
};

constexpr Kind kKinds[] = {
    {"Panel", buildPanel, false},           {"Image", buildImage, false},
    {"Button", buildButton, false},         {"Text", buildText, true},
    {"TextAtlas", buildTextAtlas, false},   {"TextField", buildTextField, true},
    {"CheckBox", buildCheckBox, false},     {"Slider", buildSlider, false},
    {"LoadingBar", buildLoadingBar, false}, {"ScrollView", buildScrollView, false},
    {"ListView", buildListView, false},     {"PageView", buildPageView, false},
};

// Names must match exactly, including case. The pointer refers into the static table and stays
// valid.
const Kind* findKind(const std::string& name) {
    for (const Kind& k : kKinds) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// ---- fields every kind has ------------------------------------------------------

void readCommon(Widget& w, Fields& f, const Kind& kind, bool isRoot) {
    Size size;
    Vec2 v;
    float n = 0;
    int i = 0;
    bool b = false;
    std::string s;
    Color4B c;
    // Text boxes took "size" in their own build function. Setting it again here as a content size
    // would also apply the wider default limit.
    if (!kind.sizeIsTextArea) {
        if (f.size("size", size)) {
            w.setContentSize(size);
        } else if (isRoot && kind.build == buildPanel) {
            // A root Panel fills the window when "size" is missing, and also when it is malformed,
            // since size returns false in both cases.
            w.setContentSize(Director::getInstance()->getWinSize());
        }
    }
    if (f.integer("tag", i)) w.setTag(i);
    if (f.string("name", s)) w.setName(s);
    // The scale reader accepts one number for both axes, so 0.5 means (0.5, 0.5). It takes no
    // percentages, unlike the position below.
    if (f.scale("anchor", v)) w.setAnchorPoint(v);
    if (f.point("pos", v)) w.setPosition(v);
    if (f.scale("scale", v)) w.setScale(v.x, v.y);
    if (f.number("rotation", n)) w.setRotation(n);
    if (f.boolean("visible", b)) w.setVisible(b);
    uint8_t opacity = 255;
    if (f.byte("opacity", opacity)) w.setOpacity(opacity);
    // The alpha of "color" is dropped here; transparency comes from "opacity".
    if (f.color("color", c)) w.setColor(rgb(c));
    // This runs before the widget has a parent. addChildWidget later reads the value back and
    // passes it to addChild.
    if (f.integer("z", i)) w.setLocalZOrder(i);
    if (f.boolean("touch", b)) w.setTouchEnabled(b);
    if (f.boolean("enabled", b)) w.setEnabled(b);
    if (f.boolean("bright", b)) w.setBright(b);
    if (f.boolean("swallow", b)) w.setSwallowTouches(b);
}

// Builds the path shown in error messages: the child's name if it has one, as in "root/title",
// otherwise its index, as in "root/[2]". It must cope with children that are not objects, because
// it runs before build has checked them.
std::string childWhere(const std::string& parent, const json& child, size_t index) {
    auto name = child.is_object() ? child.find("name") : child.end();
    if (child.is_object() && name != child.end() && name->is_string()) {
        return parent + "/" + name->get<std::string>();
    }
    return parent + "/[" + std::to_string(index) + "]";
}

// Pages and lists take children through their own calls, which keep the item list in step with the
// tree; a ListView child added with plain addChild would not be in items_ and so would not be laid
// out. For these two the z order is not passed on.
void addChildWidget(Widget& parent, Widget* child) {
    if (auto* pages = dynamic_cast<PageView*>(&parent)) {
        pages->addPage(child);
    } else if (auto* list = dynamic_cast<ListView*>(&parent)) {
        list->pushBackCustomItem(child);
    } else {
        parent.addChild(child, child->getLocalZOrder());
    }
}

// Returns null, after reporting, when the object cannot become a widget. parentSize is the area
// that percentages in this object refer to, and isRoot is true for the outermost object alone.
RefPtr<Widget> build(const json& object, const std::string& where, Report& report, Size parentSize,
                     bool isRoot, int depth) {
    if (!object.is_object()) {
        report.error(where, "a widget should be an object, skipped");
        return nullptr;
    }
    // The root has depth 0, so depth 64 is still built and depth 65 is refused.
    if (depth > kMaxDepth) {
        report.error(where, "nested deeper than " + std::to_string(kMaxDepth) + ", skipped");
        return nullptr;
    }
    // A missing "kind" means Panel, but a kind that is present and wrong skips the widget instead
    // of falling back.
    std::string kindName = "Panel";
    if (auto it = object.find("kind"); it != object.end()) {
        if (!it->is_string()) {
            report.error(where, "field \"kind\" should be a string, widget skipped");
            return nullptr;
        }
        kindName = it->get<std::string>();
    }
    const Kind* kind = findKind(kindName);
    if (!kind) {
        report.error(where, "unknown kind \"" + kindName + "\", widget skipped");
        return nullptr;
    }
    Fields f(object, where, report, parentSize);
    // The kind was read directly from the object, so this call just marks it as known; otherwise
    // reportUnknown would complain about it.
    f.has("kind");
    RefPtr<Widget> widget = kind->build(f);
    readCommon(*widget, f, *kind, isRoot);
    const json* children = f.array("children");
    // Must come after the last read, "children" included, because a field not yet asked for counts
    // as unknown. Running before the recursion puts a widget's own messages ahead of its
    // children's.
    f.reportUnknown();
    if (!children) return widget;
    // Children of a scroll view lie in its inner container, so their percentages refer to that and
    // not to the visible area. The size is taken once before the loop: a list that resizes its
    // container as items arrive still gives every child the same base.
    const Size inside = [&] {
        if (auto* scroll = dynamic_cast<ScrollView*>(widget.get())) {
            return scroll->getInnerContainerSize();
        }
        return widget->getContentSize();
    }();
    for (size_t i = 0; i < children->size(); ++i) {
        const json& child = (*children)[i];
        RefPtr<Widget> built =
            build(child, childWhere(where, child, i), report, inside, false, depth + 1);
        // A child that failed has already been reported, and the loop goes on with the next one.
        if (built) addChildWidget(*widget, built);
    }
    return widget;
}

}  // namespace

RefPtr<Widget> buildWidget(const json& object, const std::string& where, Report& report,
                           Size parentSize, bool isRoot) {
    return build(object, where, report, parentSize, isRoot, 0);
}

}  // namespace engine::ui::layout
