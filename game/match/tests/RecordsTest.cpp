// The records dialog: wins, losses, draws and win rates per computer level.
#include <fstream>

#include "HubTestSupport.h"
#include "engine/ui/TextAtlas.h"
#include "match/GameOverLayer.h"
#include "match/HeroRank.h"
#include "match/SaveFileManager.h"

using namespace screentest;

namespace {

// Compares the numbers in the records dialog with rank files written beforehand and with the
// result of a match just played. The file is an array indexed by level; row 0 of the dialog shows
// the totals of levels 1 to 7, and the rows after it show one level each. A test writes its file
// before it opens the hub and the dialog, then reads each row back as strings.
class Records : public HubTest {
  protected:
    void writeRecords(const std::array<_st_hero_rank, SaveFileManager::kRankRecords>& records) {
        std::ofstream out(dir / "herorank.dat", std::ios::binary);
        // The records are written as they lie in memory, so the layout of the struct is the file
        // format.
        out.write(reinterpret_cast<const char*>(records.data()), SaveFileManager::kRankFileBytes);
    }
    engine::Node* openRecords() {
        tapHubButton(FivaraGobang::kRecords);
        return hubDialog(HeroRank::kDialogTag);
    }
    // The numbers of row r: wins, losses, draws, win rate.
    static std::vector<std::string> row(engine::Node* records, int r) {
        // Rows are tagged with small numbers, so the search is limited to the container. A missing
        // dialog or row passes through as null and ends up as "missing" in the result.
        engine::ui::Widget* line = widgetIn(widgetIn(records, HeroRank::kContainer), r);
        std::vector<std::string> numbers;
        for (const char* name : {"num_wins", "num_losses", "num_draws", "num_rate"}) {
            auto* label =
                line ? engine::ui::Helper::seekWidgetByName<engine::ui::TextAtlas>(line, name)
                     : nullptr;
            numbers.push_back(label ? label->getString() : "missing");
        }
        return numbers;
    }
    using Row = std::vector<std::string>;
};

TEST(RecordsWinRate, IsTruncatedAndZeroWithoutWins) {
    struct Case {
        long long wins, losses, draws;
        int rate;
    };
    // 2 of 3 is 66.7 and gives 66. A total of zero or less gives 0, as with 3 and -3, and 5 of 4
    // is held at 100. The last case adds up to more than 32 bits can hold.
    for (const Case c : {Case{2, 1, 0, 66}, Case{0, 5, 3, 0}, Case{0, 0, 0, 0}, Case{1, 0, 0, 100},
                         Case{1, 1, 1, 33}, Case{2, 8, 1, 18}, Case{3, -3, 0, 0},
                         Case{5, -1, 0, 100}, Case{2147483647, 2147483647, 2147483647, 33}}) {
        EXPECT_EQ(heroRankWinRate(c.wins, c.losses, c.draws), c.rate)
            << c.wins << " " << c.losses << " " << c.draws;
    }
}

TEST_F(Records, WithoutARecordsFileEveryNumberIsZero) {
    openHub();
    engine::Node* records = openRecords();
    ASSERT_NE(records, nullptr);
    for (int r = 0; r < HeroRank::kRows; ++r)
        EXPECT_EQ(row(records, r), (Row{"0", "0", "0", "0"})) << r;
}

TEST_F(Records, RowsShowEachLevelAndTheTotalsOfTheSevenLevels) {
    std::array<_st_hero_rank, SaveFileManager::kRankRecords> file{};
    file[0] = {100, 0, 0};  // not a level: never shown
    file[1] = {2, 1, 0};
    file[4] = {0, 5, 3};
    file[7] = {1, 1, 1};
    file[9] = {7, 0, 0};  // a puzzle collection: not shown
    writeRecords(file);
    openHub();
    engine::Node* records = openRecords();
    // Wins 2 + 0 + 1, losses 1 + 5 + 1 and draws 0 + 3 + 1. The rate comes from these sums, 3 of
    // 14 or 21.4, and is not an average of the rows' rates.
    EXPECT_EQ(row(records, 0), (Row{"3", "7", "4", "21"}));
    EXPECT_EQ(row(records, 1), (Row{"2", "1", "0", "66"}));
    EXPECT_EQ(row(records, 2), (Row{"0", "0", "0", "0"}));
    EXPECT_EQ(row(records, 4), (Row{"0", "5", "3", "0"}));
    EXPECT_EQ(row(records, 7), (Row{"1", "1", "1", "33"}));
}

TEST_F(Records, AMatchJustFinishedIsCountedWhenTheRecordsOpenAgain) {
    openHub();
    engine::Node* before = openRecords();
    tapTag(before, HeroRank::kClose);
    startMatch(0, 3);
    // Player 1 is the human with Black here, so this counts as a win at level 3, the level given
    // to startMatch.
    screen()->RoleGameOver(1);
    engine::Node* result = screen()->getChildByTag(GameOverLayer::kDialogTag);
    ASSERT_NE(result, nullptr);
    tapNamed(GameOverLayer::kReturnName);
    ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);
    back();  // the level choice the result screen opened
    engine::Node* records = openRecords();
    EXPECT_EQ(row(records, 3), (Row{"1", "0", "0", "100"}));
    EXPECT_EQ(row(records, 0), (Row{"1", "0", "0", "100"}));
}

}  // namespace
