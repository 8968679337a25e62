// Play statistics: events with their names and the nesting of play time.
#include "HubTestSupport.h"
#include "engine/Clock.h"
#include "engine/UserDefault.h"
#include "match/GameOverLayer.h"
#include "match/Statistics.h"

using namespace screentest;

namespace {

// Checks the statistics events by calling the Stat_ functions directly and by playing a match,
// then reading what reached analytics(). Starts and stops of play time nest, and only the stop
// that closes the outermost start sends an event. That nesting outlives a test, so it is reset
// before and after each one, and the clock is taken off manual control.
class Stat : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        Stat_ResetForTesting();
    }
    void TearDown() override {
        engine::Clock::instance().setManual(false);
        Stat_ResetForTesting();
        HubTest::TearDown();
    }
    // Returns copies in the order sent, so a caller has to ask again after further events.
    std::vector<nlohmann::json> named(const std::string& event) const {
        std::vector<nlohmann::json> found;
        for (const auto& e : analytics()) {
            if (e["event"] == event) found.push_back(e);
        }
        return found;
    }
};

TEST_F(Stat, NestedStartsAndStopsSendOnePlaytimeEventAtTheOutermostStop) {
    auto& clock = engine::Clock::instance();
    clock.setManual(true);
    Stat_GameStopTime("Level1");  // a stop without a start
    EXPECT_TRUE(named("playtime").empty());

    Stat_GameStartTime();
    clock.advance(1.0);
    Stat_GameStartTime();
    clock.advance(2.0);
    Stat_GameStopTime("Level3");
    EXPECT_TRUE(named("playtime").empty());
    clock.advance(0.5);
    // The time runs from the outer start: 1.0 + 2.0 + 0.5 seconds give 3500 ms, and the inner span
    // is not added twice.
    Stat_GameStopTime("Level3");
    auto playtime = named("playtime");
    ASSERT_EQ(playtime.size(), 1u);
    EXPECT_EQ(playtime[0]["value"], "Level3");
    EXPECT_EQ(playtime[0]["duration_ms"], 3500);

    // If this stop took the nesting below zero, the next start and stop would no longer pair up
    // and the 250 ms event would be missing or wrong.
    Stat_GameStopTime("Level3");  // one stop too many sends nothing
    Stat_GameStartTime();
    clock.advance(0.25);
    Stat_GameStopTime("Level_renren");
    playtime = named("playtime");
    ASSERT_EQ(playtime.size(), 2u);
    EXPECT_EQ(playtime[1]["duration_ms"], 250);
}

TEST_F(Stat, EventsCarryTheirNamesAndCustomEventsNeedBoth) {
    Stat_GameStartTimes("Level2");
    Stat_GameOverTimes("Level2");
    Stat_GameCustom("overtimes_win_lose", "Level2_win");
    Stat_GameCustom("", "Level2");
    Stat_GameCustom("overtimes_canju", "");
    const auto events = analytics();
    // Five calls give three events: a custom event with an empty name or an empty value is
    // dropped.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "starttimes");
    EXPECT_EQ(events[0]["value"], "Level2");
    EXPECT_EQ(events[1]["event"], "overtimes");
    EXPECT_EQ(events[2]["event"], "overtimes_win_lose");
    EXPECT_EQ(events[2]["value"], "Level2_win");
}

TEST_F(Stat, AMatchAgainstTheComputerReportsItsStartItsResultAndItsPlayTime) {
    launch();
    engine::UserDefault::getInstance()->setBoolForKey("bFirstStatis", true);  // not the first match
    startMatch(0, 2);
    wait(1.0);
    screen()->RoleGameOver(0);
    tapNamed(GameOverLayer::kReturnName);
    wait(0.1);
    ASSERT_EQ(sceneName(), CFivaraGobangScene::kName);

    std::vector<std::pair<std::string, std::string>> seen;
    for (const auto& e : analytics()) seen.emplace_back(e["event"], e["value"]);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"starttimes", "Level2"},
        {"overtimes", "Level2"},
        {"overtimes_win_lose", "Level2_lose"},
        {"playtime", "Level2"}};
    // Comparing the whole list checks the order too, and fails on an extra event.
    EXPECT_EQ(seen, expected);
    // A lower bound, since play time goes on past the one-second wait until the match is left.
    EXPECT_GE(named("playtime").at(0)["duration_ms"].get<long long>(), 1000);
}

}  // namespace
