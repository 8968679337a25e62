// Still screens are not drawn again and let the loop sleep; what changes on
// them is drawn at once.
#include "HubTestSupport.h"

namespace screentest {
namespace {

class IdleScreenTest : public HubTest {
  protected:
    void SetUp() override {
        HubTest::SetUp();
        traceDrawing = true;
    }
    uint64_t drawn() const { return app->getDrawnFrames(); }
    static float idleTime() { return engine::Director::getInstance()->getIdleTime(1.0f); }
};

TEST_F(IdleScreenTest, TheHubIsDrawnOnceAndThenOnlyWhenItChanges) {
    openHub();
    wait(3.0);  // the buttons have come in
    const uint64_t settled = drawn();
    wait(2.0);
    EXPECT_EQ(drawn(), settled) << "the still hub was drawn again";
    EXPECT_GT(idleTime(), 1.0f / 60) << "the still hub keeps the loop busy";

    // A finger on a button shows its pressed look.
    engine::ui::Widget* button = widgetIn(hub(), FivaraGobang::kRecords);
    ASSERT_NE(button, nullptr);
    const engine::Size s = button->getContentSize();
    app->injectTouch(engine::EventDispatcher::TouchPhase::Began,
                     button->convertToWorldSpace({s.width / 2, s.height / 2}));
    frame();
    EXPECT_EQ(drawn(), settled + 1);
}

TEST_F(IdleScreenTest, AMatchWaitingForThePlayerIsDrawnWhenItsClockTicks) {
    startMatch(0, 3);
    wait(1.0);
    const uint64_t settled = drawn();
    wait(3.0);  // 180 frames
    EXPECT_GE(drawn(), settled + 2) << "the clock stopped being drawn";
    EXPECT_LE(drawn(), settled + 4) << "the waiting match is drawn every frame";
}

}  // namespace
}  // namespace screentest
