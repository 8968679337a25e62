// The online table's turn clocks, driven through the listener calls on the
// headless game: the text is mm:ss for any turn time, the big number takes
// over at 10 s, the ring is the share of the turn left, and a clock that
// missed ticks (the device slept) follows real time.
#include "OnlineTableFixture.h"
#include "engine/Clock.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayLayer;
using FivaraOnline::FivaraOnlinePlayScene;

namespace {

class OnlineTableClock : public OnlineTableTest {
  protected:
    void SetUp() override {
        OnlineTableTest::SetUp();
        openTable(0);
    }
    engine::Node* widget(const char* slot, const char* name) const {
        engine::Node* s = engine::ui::Helper::seekWidgetByName(table->getRoot(), slot);
        return s ? engine::ui::Helper::seekWidgetByName(s, name) : nullptr;
    }
    std::string text(const char* slot, const char* name) const {
        auto* t = dynamic_cast<engine::ui::Text*>(widget(slot, name));
        return t ? t->getString() : "<none>";
    }
    bool shown(const char* slot, const char* name) const {
        engine::Node* w = widget(slot, name);
        return w && w->isVisibleOnScreen();
    }
};

TEST_F(OnlineTableClock, ALongTurnReadsMinutesAndTheRingIsTheShareOfThatTurnLeft) {
    turn(0, 75);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kMyTurn);
    EXPECT_EQ(text("dl_oneself", "text_time"), "01:15");
    ASSERT_NE(table->ring(FivaraOnlinePlayLayer::kOwnClock), nullptr);
    EXPECT_TRUE(table->ring(FivaraOnlinePlayLayer::kOwnClock)->isVisible());
    EXPECT_FLOAT_EQ(table->ring(FivaraOnlinePlayLayer::kOwnClock)->getPercentage(), 100);
    EXPECT_FALSE(table->ring(FivaraOnlinePlayLayer::kOpponentClock)->isVisible());

    wait(15.02);
    EXPECT_EQ(table->getRemainingSeconds(), 60);
    EXPECT_EQ(text("dl_oneself", "text_time"), "01:00");
    EXPECT_FLOAT_EQ(table->ring(FivaraOnlinePlayLayer::kOwnClock)->getPercentage(), 80);

    wait(1.0);
    EXPECT_EQ(text("dl_oneself", "text_time"), "00:59");

    // The opponent's turn: its clock runs, the user's reads a fresh turn.
    turn(1, 30);
    EXPECT_EQ(table->getState(), FivaraOnlinePlayLayer::kOtherTurn);
    EXPECT_EQ(text("dl_oneself", "text_time"), "00:30");
    EXPECT_FALSE(table->ring(FivaraOnlinePlayLayer::kOwnClock)->isVisible());
    EXPECT_TRUE(table->ring(FivaraOnlinePlayLayer::kOpponentClock)->isVisible());
    EXPECT_EQ(text("dl_opponent", "text_time"), "00:30");
}

TEST_F(OnlineTableClock, TheLastTenSecondsShowTheBigNumber) {
    turn(0, 30);
    EXPECT_TRUE(shown("dl_oneself", "text_time"));
    EXPECT_FALSE(shown("dl_oneself", "text_countdown"));
    wait(21.02);
    EXPECT_EQ(table->getRemainingSeconds(), 9);
    EXPECT_TRUE(shown("dl_oneself", "text_countdown"));
    EXPECT_FALSE(shown("dl_oneself", "text_time"));
    EXPECT_EQ(text("dl_oneself", "text_countdown"), "9");
}

TEST_F(OnlineTableClock, AClockThatMissedTicksWhileTheDeviceSleptFollowsRealTime) {
    turn(0, 30);
    engine::Clock::instance().advance(20);  // no frames: the device slept
    wait(1.02);
    EXPECT_EQ(table->getRemainingSeconds(), 9);
    EXPECT_EQ(text("dl_oneself", "text_countdown"), "9");
}

}  // namespace
