/*
 * Fills a page with match counts and win rates: a totals row on top, then one row per level. init
 * reads the saved records once, sums the levels into row 0 and turns every row into a picture bar
 * with four numbers. The rate is worked out when the row is built and is not stored.
 */
#include "match/HeroRank.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextAtlas.h"

using namespace engine;

namespace {
// Indexed by row: entry 0 is the totals row, entry r the row of level r.
constexpr const char* kLabelPictures[HeroRank::kRows] = {
    "herorank/zhanji.png", "herorank/ccml.png", "herorank/dtrs.png", "herorank/lhcq.png",
    "herorank/csrh.png",   "herorank/asqx.png", "herorank/dfzj.png", "herorank/trhy.png"};
constexpr const char* kBarPicture = "herorank/tiao.png";
constexpr const char* kDigits = "herorank/number.png";
constexpr int kGlyphWidth = 42, kGlyphHeight = 65;
constexpr float kNumberScale = 0.6f;
constexpr Size kRowSize{610, 145};

// Wider than the int32 counts in the records, because the totals row adds up several of them: two
// counts of 2147483647 would already overflow an int32.
struct Totals {
    long long wins = 0, losses = 0, draws = 0;
};

void addNumber(ui::Widget* bar, const char* name, long long value, Vec2 at) {
    auto label =
        ui::TextAtlas::create(std::to_string(value), kDigits, kGlyphWidth, kGlyphHeight, '0');
    label->setName(name);
    label->setScale(kNumberScale);
    label->setPosition(at);
    bar->addChild(label);
}

// The label and the bar are anchored at their left middle, so their x is a left edge. The numbers
// are children of the bar, and their positions count from the bar's corner, not the row's.
RefPtr<ui::Layout> makeRow(int r, const Totals& numbers) {
    auto row = ui::Layout::create();
    row->setContentSize(kRowSize);
    row->setTag(r);
    auto label = ui::ImageView::create(kLabelPictures[r]);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition({0, 70});
    row->addChild(label);
    auto bar = ui::ImageView::create(kBarPicture);
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition({241, 70});
    bar->setTag(r);
    row->addChild(bar);
    addNumber(bar, "num_wins", numbers.wins, {86, 40});
    addNumber(bar, "num_losses", numbers.losses, {197, 40});
    addNumber(bar, "num_draws", numbers.draws, {319, 40});
    addNumber(bar, "num_rate", heroRankWinRate(numbers.wins, numbers.losses, numbers.draws),
              {129, 95});
    return row;
}
}  // namespace

// Draws count as matches played. The result is cut, not rounded: 2 wins, 1 loss and no draws give
// 66.67, shown as 66.
int heroRankWinRate(long long wins, long long losses, long long draws) {
    const long long matches = wins + losses + draws;
    // A damaged file may hold negative counts: never divide by them.
    if (wins <= 0 || matches <= 0) return 0;
    const double rate = static_cast<double>(wins) / static_cast<double>(matches) * 100.0;
    // Negative losses or draws can make the sum smaller than the wins: 5 wins and -3 losses give
    // 250, which is held at 100.
    return static_cast<int>(std::clamp(rate, 0.0, 100.0));
}

RefPtr<HeroRank> HeroRank::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<HeroRank>(layoutFile, owner);
}

bool HeroRank::init(ui::Widget*) {
    setName(kName);
    addScreenBackground(this, "playui/bg.jpg");
    connect(kClose, [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); });
    ui::Widget* container = widget(kContainer);
    if (!container) return false;

    const auto records = SaveFileManager::getInstance()->readHeroRankInfo();
    std::array<Totals, kRows> rows{};
    // Starts at 1 because row 0 is the sum of the others; record 0 of the file is not shown.
    for (int level = 1; level < kRows; ++level) {
        const _st_hero_rank& record = records[level];
        rows[level] = {record.wins, record.losses, record.draws};
        rows[0].wins += record.wins;
        rows[0].losses += record.losses;
        rows[0].draws += record.draws;
    }
    // makeRow gives a row no position, so a list view is left to arrange its items itself.
    auto* list = dynamic_cast<ui::ListView*>(container);
    for (int r = 0; r < kRows; ++r) {
        auto row = makeRow(r, rows[r]);
        if (list) {
            list->pushBackCustomItem(row);
        } else {
            container->addChild(row);
        }
    }
    return true;
}

void HeroRank::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    if (static_cast<Node*>(sender)->getTag() == kClose) close();
}
