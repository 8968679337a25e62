#pragma once
// The headless game on the online table, without a server: the tests play
// the table logic's part by calling the listener themselves.
#include "ScreenFixture.h"
#include "online/FivaraOnlinePlayScene.h"

namespace screentest {

class OnlineTableTest : public ScreenTest {
  protected:
    // The table opened with the user at this seat.
    void openTable(int seat) {
        launch();
        engine::Director::getInstance()->replaceScene(
            FivaraOnline::FivaraOnlinePlayScene::create());
        frame();
        table = dynamic_cast<FivaraOnline::FivaraOnlinePlayLayer*>(
            find(FivaraOnline::FivaraOnlinePlayLayer::kName));
        ASSERT_NE(table, nullptr);
        table->setSeatNo(seat);
    }
    // 0x4021 as the logic hands it over: whose turn, and its time.
    void turn(int seat, int seconds) {
        FivaraOnline::CallMoveStruct call{seat, seconds};
        table->dealCallMoveChessPieces(&call);
        frame();
    }
    FivaraOnline::FivaraOnlinePlayLayer* table = nullptr;
};

}  // namespace screentest
