// Every lobby screen opened in each interface language. With FIVARA_SHOT_DIR
// set, each one is written there as a picture to look at; either way each
// must open with its words filled in.
#include "LobbyTestSupport.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"

using namespace screentest;

namespace {

class LobbyLooks : public LobbyTest, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        LobbyTest::SetUp();
        locale = GetParam();
        launch();
    }
};

TEST_P(LobbyLooks, LoadingOverlayAndReconnectDialog) {
    FivaraLoadLayer::show(scene(), FivaraLoadLayer::kRequest);
    wait(0.5);
    snapshot("load");
    FivaraLoadLayer::dismiss(scene());
    FivaraLoginFrame* dialog = FivaraLoginFrame::open({});
    frame();
    EXPECT_FALSE(textOf(dialog, "text_title").empty());
    snapshot("reconnect");
}

INSTANTIATE_TEST_SUITE_P(Languages, LobbyLooks, ::testing::Values("zh_CN", "zh_TW", "ja_JP"));

}  // namespace
