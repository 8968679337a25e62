// The loading overlay's frames and time-outs, and the reconnect dialog.
#include "LobbyTestSupport.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "match/CFivaraGobangScene.h"
#include "text/GameText.h"

using namespace screentest;

namespace {

// The tests drive the overlay through show(), dismiss(), taps and elapsed time, so no server reply
// can take one down early.
class LobbyOverlays : public LobbyTest {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        // The setting has to be in place before launch(), because the game started there is meant
        // to run with it.
        conf += "gateway_port = 9\n";  // nothing answers: the online button's connect fails
        launch();
    }
    // Looked up afresh on each call, so a replaced overlay is not held by a stale pointer; null
    // means that the current scene has no such child.
    FivaraLoadLayer* overlay() const {
        return dynamic_cast<FivaraLoadLayer*>(scene()->getChildByName(FivaraLoadLayer::kName));
    }
    std::vector<int> actions;
    // The callback captures the fixture and keeps just the action number, so `actions` shows both
    // which action came and how often.
    LayerReturnCallback record() {
        return [this](engine::Ref*, int action) { actions.push_back(action); };
    }
};

TEST_F(LobbyOverlays, TheStoneAndDotsTurnEveryFifthOfASecondAndTheCaptionFollowsTheMode) {
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kRequest);
    frame();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getLocalZOrder(), FivaraLoadLayer::kZOrder);
    EXPECT_EQ(pictureOf(overlay(), "img_caption"), "fivaraOnline_loadLayer/img_load.png");
    EXPECT_EQ(pictureOf(overlay(), "img_piece"), "fivaraOnline_loadLayer/img_piece2.png");
    // One step of 0.2 s fits into 0.21 s, which takes the frame from 1 to 2. The further second
    // makes six steps in 1.21 s, hence frame 7.
    wait(0.21);
    EXPECT_EQ(overlay()->getTicks(), 1);
    EXPECT_EQ(overlay()->getFrame(), 2);
    EXPECT_EQ(pictureOf(overlay(), "img_piece"), "fivaraOnline_loadLayer/img_piece3.png");
    EXPECT_EQ(pictureOf(overlay(), "img_dot"), "fivaraOnline_loadLayer/img_dot3.png");
    wait(1.0);  // frame 7: the stone has come round, the dots not yet
    EXPECT_EQ(pictureOf(overlay(), "img_piece"), "fivaraOnline_loadLayer/img_piece2.png");
    EXPECT_EQ(pictureOf(overlay(), "img_dot"), "fivaraOnline_loadLayer/img_dot1.png");

    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kPairing);
    frame();
    EXPECT_EQ(pictureOf(overlay(), "img_caption"), "fivaraOnline_loadLayer/img_pair.png");
    // Counted by hand, because a lookup by name would return one overlay even if the old one were
    // still there.
    int overlays = 0;
    for (const auto& child : scene()->getChildren())
        overlays += child->getName() == FivaraLoadLayer::kName;
    EXPECT_EQ(overlays, 1) << "a new overlay replaces the old one";
}

TEST_F(LobbyOverlays, ARequestGivesUpAfterSixSecondsWithTheNetworkMessage) {
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kRequest, record());
    // 5.9 s and then 6.1 s in total: the two waits bracket the six-second limit from both sides.
    wait(5.9);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(shownToast(), "");
    wait(0.2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(shownToast(), getStrByLanguage(IDX_LN_Network_Anomaly, 0));
    // A callback was passed, yet a timed-out request reports through the toast alone and leaves it
    // uncalled.
    EXPECT_TRUE(actions.empty());
}

TEST_F(LobbyOverlays, PairingCallsBackWithActionTwoAfterTwentySecondsAndModeOneWaitsForEver) {
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kPairing, record());
    wait(19.9);
    EXPECT_TRUE(actions.empty());
    wait(0.2);
    // Pairing does the reverse of a request: one callback with the action, and no toast.
    EXPECT_EQ(actions, std::vector<int>{lobby::kShowReconnectDialog});
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(shownToast(), "");

    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kWaitForEver, record());
    wait(60);
    EXPECT_NE(overlay(), nullptr);
    // `actions` is not cleared in between, so the one entry is still that of the pairing; 60 s is
    // three times the pairing limit.
    EXPECT_EQ(actions.size(), 1u);
    FivaraLoadLayer::dismiss(scene());
    frame();
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(LobbyOverlays, TheOverlayTakesTheTouchesOfTheScreenBelow) {
    engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
    // The new scene must be the running one before show(), or the overlay would hang on the scene
    // being left.
    wait(0.3);
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kWaitForEver);
    frame();
    tapNamed("btn_online");
    ASSERT_NE(overlay(), nullptr);
    // The mode is the evidence: a tap that got through would have put up a kRequest overlay in
    // place of this one, as the second half shows.
    EXPECT_EQ(overlay()->getMode(), FivaraLoadLayer::kWaitForEver)
        << "the hub's online button was not reached";
    FivaraLoadLayer::dismiss(scene());
    frame();
    tapNamed("btn_online");
    ASSERT_NE(overlay(), nullptr) << "the button answers once the overlay is gone";
    EXPECT_EQ(overlay()->getMode(), FivaraLoadLayer::kRequest);
}

TEST_F(LobbyOverlays, TheReconnectDialogOpensOnceAndReconnectsOrLeavesForTheHub) {
    FivaraLoginFrame* dialog = FivaraLoginFrame::open(record());
    ASSERT_NE(dialog, nullptr);
    // The second call hands back the dialog already open, and the single action after btn_ok shows
    // that its callback does not add a second report.
    EXPECT_EQ(FivaraLoginFrame::open(record()), dialog)
        << "a second failure opens no second dialog";
    frame();
    EXPECT_EQ(dialog->getLocalZOrder(), FivaraLoginFrame::kZOrder);
    EXPECT_EQ(textOf(dialog, "text_title"), getStrByLanguage(IDX_LN_Network, 0));
    EXPECT_EQ(textOf(dialog, "text_str"), getStrByLanguage(IDX_LN_Reconnct_For_Network, 0));
    // The comparison above would also hold if both texts were empty, so the text is checked by
    // itself.
    EXPECT_FALSE(textOf(dialog, "text_str").empty());

    tapIn(dialog, "btn_ok");
    EXPECT_EQ(actions, std::vector<int>{lobby::kReconnectNow});
    // Closed at once, without a frame in between, so the next open() makes a dialog again.
    EXPECT_FALSE(FivaraLoginFrame::isShowing());

    FivaraLoginFrame::open(record());
    frame();
    tapIn(scene()->getChildByName(FivaraLoginFrame::kName), "btn_cancel");
    frame();
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    // Cancel goes to the hub without calling back; the one entry is left from btn_ok.
    EXPECT_EQ(actions.size(), 1u);
}

}  // namespace
