#pragma once
// The base of the catalogue screens (the rules topics and the three puzzle
// collections): a scrolling grid of titled items in rows of three, with an
// upright slider kept in step with the list. Each item shows the progress of
// its puzzle or topic: a light background once played or read, a tick once
// solved.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Math.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"
#include "match/BaseModelLayer.h"

class ChallengeModel : public BaseModelLayer {
  public:
    static constexpr const char* kLayout = "challenge/model/killerlaw_1.json";
    enum Tag { kSlider = 12, kList = 35, kClose = 50, kFrame = 61, kTitle = 62, kTick = 11 };
    static constexpr const char* kItemPicture = "challenge/model/smallbk.png";
    static constexpr const char* kPlayedPicture = "challenge/model/smallbks.png";
    static constexpr const char* kTickPicture = "challenge/model/ok.png";
    static constexpr const char* kLabelName = "childLabel";
    static constexpr engine::Color4B kNewLabelColour{181, 164, 141, 255};
    static constexpr engine::Color4B kPlayedLabelColour{88, 52, 29, 255};
    static constexpr engine::Size kRowSize{635, 176};
    static constexpr engine::Size kItemSize{185, 156};

    bool init(engine::ui::Widget* layout) override;
    void onEnter() override;
    void onExit() override;
    // Keeps the slider in step with the list's scroll position.
    void update(float dt) override;

    // Fills the grid with the collection's items.
    virtual void initElement() = 0;
    // Fills the grid: count items in rows of three, item k titled titles[k].
    void initElement(int count, const std::string* titles, float fontSize,
                     const engine::Size& labelSize, engine::TextHAlignment h,
                     engine::TextVAlignment v);
    virtual void touchListView() {}
    // The player tapped this item (its tag is its index).
    virtual void clickItem(engine::ui::Widget* item) = 0;

    // Starts the puzzle of the selected item: groups of the given sizes, one
    // file name format (with one "%d", the number within the group) each.
    void clickItemDone(int* groupSizes, int groups, std::string* formats);
    // The group of an item index, and its position inside that group.
    static int getChessBigKindByClickItem(int* groupSizes, int groups, int index);
    static int getChessSmallKindByClickItem(int* groupSizes, int groups, int index);
    // The name a puzzle's save goes under: the collection's prefix by rank
    // number (9 "primary_", 10 "middle_", 11 "high_") and the file's base
    // name, e.g. "middle_5" for challenge/model/middle/5.dat.
    static std::string getCanjuModelName(int heroRank, const std::string& file);

    // The progress of item k of this screen: gives a new item the played
    // picture when it was played; returns its status.
    int checkPlayedInfo(const std::string& playedPicture, int index, engine::ui::Layout* item);
    // Brings every item's look up to date with the progress file.
    void checkOkBtnAndPlayeedStatue(engine::ui::ListView* list);

    void sliderPercentChangeEvent(engine::Ref* sender, engine::ui::SliderEventType type);
    void touchLayoutEvent(engine::Ref* sender, engine::ui::TouchEventType type);

    engine::ui::ListView* getList() const { return list_; }
    engine::ui::Slider* getSlider() const { return slider_; }
    int getSelectedIndex() const { return selected_; }
    int getRowCount() const { return rows_; }
    // The item with this index, or null.
    engine::ui::Layout* itemAt(int index) const;

  protected:
    // The progress status of item k of this screen (0 for an index the
    // progress file has no room for).
    int statusOf(int index) const;
    // The played look: light background, dark label.
    static void showPlayed(engine::ui::Layout* item);

  private:
    void placeFixedGrid();
    // The lowest position of the list's content (0 or below): where it
    // shows its top.
    float scrollRange() const;

    engine::ui::ListView* list_ = nullptr;  // owned by the layout
    engine::ui::Slider* slider_ = nullptr;
    int selected_ = -1;
    int rows_ = 0;
    engine::Vec2 scrollPosition_;
    float sliderPercent_ = 0;
};
