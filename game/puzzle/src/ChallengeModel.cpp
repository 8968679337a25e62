/*
 * Builds and runs a scrolling grid of items for the catalogue screens. init() finds the list and
 * slider in the layout and has the derived class fill the grid, for which the longer initElement()
 * here makes the rows. While the screen is shown, update() carries the list's position to the
 * slider, and a slider event carries it back to the list. Both values are also kept in members,
 * from which onEnter() restores the view. A released item goes through touchLayoutEvent() to the
 * derived clickItem(), and two static helpers split an item index into a group and a place within
 * it.
 */
#include "puzzle/ChallengeModel.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "text/LanguageCode.h"

using namespace engine;

namespace {
constexpr const char* kBackground = "challenge/bk.png";
constexpr int kItemsPerRow = 3;
// Three items of width 185 start at 20, 225 and 430, so the gaps and both side margins of the 635
// wide row are 20.
constexpr float kItemStep = 205;
constexpr float kItemLeft = 20;
// The frame's height beyond the grid's: room for the title above, a margin below.
constexpr float kFrameAboveAndBelow = 190;

const char* titlePicture(int model) {
    switch (model) {
        case 2:
            return "challenge/model/title_primary.png";
        case 3:
            return "challenge/model/title_middle.png";
        case 4:
            return "challenge/model/title_high.png";
        default:
            return "challenge/model/title_rules.png";
    }
}
}  // namespace

// Fails only when the layout has no list. The slider, title, close button and frame may be
// missing; their steps are then skipped.
bool ChallengeModel::init(ui::Widget* layout) {
    selected_ = -1;
    addScreenBackground(layout, kBackground);

    slider_ = ui::Helper::seekWidgetByTag<ui::Slider>(layout, kSlider);
    if (slider_) {
        sliderPercent_ = slider_->getPercent();
        slider_->addEventListener(
            [this](Ref* s, ui::SliderEventType t) { sliderPercentChangeEvent(s, t); });
    }
    list_ = ui::Helper::seekWidgetByTag<ui::ListView>(layout, kList);
    if (!list_) logError("catalogue layout has no list " + std::to_string(kList));

    if (auto* title = dynamic_cast<ui::ImageView*>(widget(kTitle)))
        title->loadTexture(titlePicture(getModel()));
    if (ui::Widget* closeButton = connect(kClose, [this](Ref*, ui::TouchEventType t) {
            if (isButtonRelease(t)) close();
        })) {
        closeButton->setPositionY(closeButton->getPositionY() - 10);
    }
    // Must run before placeFixedGrid(), which takes its height from the row count set while
    // filling.
    initElement();
    // The rules and the primary collection fit without scrolling.
    if (getModel() == 0 || getModel() == 2) placeFixedGrid();
    // Read once the grid has its final size, so the first onEnter() restores the real starting
    // position.
    if (list_) scrollPosition_ = list_->getInnerContainerPosition();
    return list_ != nullptr;
}

// The grid, and the frame around it, take the height of their rows and sit
// in the middle of the screen; the slider has nothing to do.
void ChallengeModel::placeFixedGrid() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (slider_) slider_->setVisible(false);
    if (!list_) return;
    // Nine puzzles make 3 rows and a height of 528; ten topics make 4 rows and 704.
    const Size l{list_->getContentSize().width, kRowSize.height * static_cast<float>(rows_)};
    list_->setContentSize(l);
    list_->setPosition(visible.width / 2 - l.width / 2 + 23,
                       visible.height / 2 - l.height / 2 - 10);
    if (ui::Widget* frame = widget(kFrame)) {
        // The old height is needed after the resize. Children are placed from the frame's bottom,
        // so they must rise by the growth to stay at its top: from 600 to 718 they move up 118.
        const Size old = frame->getContentSize();
        frame->setContentSize({old.width, l.height + kFrameAboveAndBelow});
        frame->setPosition(visible.width / 2, visible.height / 2 - 50);
        // What sits along the frame's top edge stays there.
        const float moved = l.height + kFrameAboveAndBelow - old.height;
        for (const auto& child : frame->getChildren())
            child->setPositionY(child->getPositionY() + moved);
    }
}

void ChallengeModel::initElement(int count, const std::string* titles, float fontSize,
                                 const Size& labelSize, TextHAlignment h, TextVAlignment v) {
    if (!list_) return;
    // Rounds up: 29 items give 31 / 3 = 10 rows, and 0 items give none. The titles array must hold
    // at least count entries.
    rows_ = (count + kItemsPerRow - 1) / kItemsPerRow;
    Size area = labelSize;
    if (getLanguageCode() == kLanguageJapanese) area.width *= 1.5f;
    for (int r = 0; r < rows_; ++r) {
        auto row = ui::Layout::create();
        row->setContentSize(kRowSize);
        row->setTag(r);
        row->setTouchEnabled(true);
        list_->pushBackCustomItem(row);
        // Only an incomplete last row is shorter: 29 % 3 leaves 2 items, while 9 % 3 is 0 and
        // means a full row of 3.
        const int inRow =
            (r == rows_ - 1 && count % kItemsPerRow) ? count % kItemsPerRow : kItemsPerRow;
        for (int j = 0; j < inRow; ++j) {
            const int k = kItemsPerRow * r + j;
            auto item = ui::Layout::create();
            item->setContentSize(kItemSize);
            item->setBackGroundImage(kItemPicture);
            item->setAnchorPoint({0, 0.5f});
            item->setPosition(kItemLeft + kItemStep * static_cast<float>(j), kRowSize.height / 2);
            // The tag is the index over the whole grid, not within the row; itemAt() and
            // touchLayoutEvent() rely on it.
            item->setTag(k);
            item->setTouchEnabled(true);
            item->addTouchEventListener(
                [this](Ref* s, ui::TouchEventType t) { touchLayoutEvent(s, t); });
            row->addChild(item);

            auto label = Label::create(titles[k], "", fontSize, area, h, v);
            label->setTextColor(kNewLabelColour);
            label->setPosition(kItemSize.width / 2, kItemSize.height / 2);
            label->setName(kLabelName);
            item->addChild(label);
            checkPlayedInfo(kPlayedPicture, k, item.get());
        }
    }
}

ui::Layout* ChallengeModel::itemAt(int index) const {
    // Negative indexes are stopped before the cast, which would turn a negative row into a huge
    // one. Index 7 is then looked up as tag 7 in row 2.
    if (!list_ || index < 0) return nullptr;
    ui::Widget* row = list_->getItem(static_cast<size_t>(index / kItemsPerRow));
    return row ? dynamic_cast<ui::Layout*>(row->getChildByTag(index)) : nullptr;
}

float ChallengeModel::scrollRange() const {
    return list_->getContentSize().height - list_->getInnerContainerSize().height;
}

void ChallengeModel::update(float) {
    if (!list_) return;
    scrollPosition_ = list_->getInnerContainerPosition();
    // The position runs from b at the top to 0 at the bottom. With b = -1260, a position of -630
    // gives 630 / 1260, or 50 percent. The test for b < 0 also prevents a division by zero.
    const float b = scrollRange();
    // A grid that fits has nothing to scroll: the slider stays at the top.
    const float percent = b < 0 ? (scrollPosition_.y - b) / -b * 100 : 0;
    sliderPercent_ = percent;
    if (slider_) slider_->setPercent(percent);
}

void ChallengeModel::sliderPercentChangeEvent(Ref*, ui::SliderEventType type) {
    if (type != ui::SliderEventType::ON_PERCENTAGE_CHANGED || !slider_ || !list_) return;
    const float p = slider_->getPercent();
    slider_->setPercent(p);
    // The inverse of the formula in update(), so the next update finds the same percentage: at 25
    // percent and a range of -1260 the content goes to -945.
    list_->setInnerContainerPosition({0, scrollRange() * (1 - p / 100)});
}

void ChallengeModel::onEnter() {
    BaseModelLayer::onEnter();
    if (list_) {
        // Progress may have changed while another screen was in front, so the items' looks are
        // refreshed on every entry.
        checkOkBtnAndPlayeedStatue(list_);
        list_->setInnerContainerPosition(scrollPosition_);
    }
    if (slider_) slider_->setPercent(sliderPercent_);
    // Started after the restore, because update() overwrites both stored values with the list's
    // current position.
    scheduleUpdate();
}

void ChallengeModel::onExit() {
    unscheduleUpdate();
    BaseModelLayer::onExit();
}

void ChallengeModel::touchLayoutEvent(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    auto* item = static_cast<ui::Widget*>(sender);
    // Set before clickItem(), so that the handler already finds the new selection.
    selected_ = item->getTag();
    clickItem(item);
}

// Returns the first group whose running total exceeds the index. With sizes 9 and 29, index 8 is
// in group 0 and index 9 in group 1. An index past the end falls into the last group, and with no
// groups the result is -1.
int ChallengeModel::getChessBigKindByClickItem(int* groupSizes, int groups, int index) {
    int total = 0;
    for (int g = 0; g < groups; ++g) {
        total += groupSizes[g];
        if (total > index) return g;
    }
    return groups - 1;
}

int ChallengeModel::getChessSmallKindByClickItem(int* groupSizes, int groups, int index) {
    // With sizes 9 and 29, index 12 is in group 1 at position 12 - 9 = 3, counted from 0. An index
    // past the end gives a position beyond the last group's size, so callers must keep it in
    // range.
    const int big = getChessBigKindByClickItem(groupSizes, groups, index);
    int before = 0;
    for (int g = 0; g < big; ++g) before += groupSizes[g];
    return index - before;
}
