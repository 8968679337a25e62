// Saves over a match's life and across launches: a finished match leaves
// none, a failed write is told to the player, an interrupted one leaves no
// litter.
#include <fstream>

#include "HubTestSupport.h"
#include "match/GameOverLayer.h"
#include "match/PlayInfo.h"
#include "match/SaveFileManager.h"
#include "match/SelLevelLayer.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

class SaveLifecycle : public HubTest {
  protected:
    static SaveFileManager* saves() { return SaveFileManager::getInstance(); }
    bool computerSaveExists() const { return saves()->isFileExist(saves()->getCurDataInfoFile()); }
    engine::Node* resultScreen() const {
        return screen() ? screen()->getChildByTag(GameOverLayer::kDialogTag) : nullptr;
    }
    // The level choice of the hub, as a player enters a level.
    void enterLevelFromTheHub(int level) {
        openHub();
        tapHubButton(FivaraGobang::kComputer);
        tapTag(hubDialog(SelLevelLayer::kName), SelLevelLayer::kFirstLevel + level - 1);
    }
};

TEST_F(SaveLifecycle, AFinishedMatchIsNotSavedAgainByTheBackgroundOrQuittingAndCountsOnce) {
    startMatch(0, 7);
    tapCell(7, 7);
    waitForStones(2);
    screen()->RoleGameOver(0);  // the computer has won
    ASSERT_NE(resultScreen(), nullptr);
    app->enterBackground();
    app->enterForeground();
    relaunch();  // the game quits with the result screen open
    EXPECT_FALSE(computerSaveExists());

    enterLevelFromTheHub(7);
    ASSERT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_EQ(resultScreen(), nullptr);
    EXPECT_EQ(stones(), 0);
    EXPECT_EQ(saves()->readHeroRankInfo()[7].losses, 1);
}

TEST_F(SaveLifecycle, AFinishedMatchRestoredFromAnOlderSaveShowsItsEndWithoutCountingItAgain) {
    launch();
    saves()->saveHeroRankInfo(7, 0);  // counted when the match ended
    _st_play_info over;
    over.gameOver = true;
    over.result = 0;
    over.player = 0;
    for (int x = 3; x < 8; ++x) over.cells[x * 15 + 7] = kWhiteCell;
    for (int x = 3; x < 7; ++x) over.cells[x * 15 + 9] = kBlackCell;
    g_nPlayModel = 0;
    saves()->saveMatchSnapshot("", over);
    relaunch();

    enterLevelFromTheHub(7);  // an unchanged save resumes without asking
    ASSERT_EQ(sceneName(), "PlayGobangScene");
    EXPECT_NE(resultScreen(), nullptr);
    EXPECT_EQ(saves()->readHeroRankInfo()[7].losses, 1);
    EXPECT_FALSE(computerSaveExists());
}

TEST_F(SaveLifecycle, AFailedWriteIsToldOnceAndLaterSavesStillTry) {
    launch();
    initModlgLayerText();
    ASSERT_FALSE(LN_Save_Failed.empty());
    auto* files = engine::FileUtils::getInstance();
    struct NoFaultAfterwards {
        ~NoFaultAfterwards() {
            engine::FileUtils::getInstance()->setAtomicWriteFaultForTesting(nullptr);
        }
    } noFaultAfterwards;
    files->setAtomicWriteFaultForTesting(
        [](engine::AtomicWriteStep) { return false; });  // a full disk
    startMatch(1);
    tapCell(7, 7);
    saves()->deleteFileFD();  // the writer has tried
    frame();
    EXPECT_EQ(shownToast(), LN_Save_Failed);
    wait(3.0);  // the toast has gone
    tapCell(8, 8);
    saves()->deleteFileFD();
    frame();
    EXPECT_EQ(shownToast(), "") << "told once";
    EXPECT_FALSE(saves()->isChessDataFileExist(""));

    files->setAtomicWriteFaultForTesting(nullptr);  // room again
    tapCell(9, 9);
    saves()->deleteFileFD();
    EXPECT_TRUE(saves()->isChessDataFileExist(""));
}

TEST_F(SaveLifecycle, TemporaryFilesOfAWriteKilledMidwayAreRemovedAtStart) {
    const std::string stale = (dir / "curChessInfo.dat.tmp.999999999.4").string();
    const std::string other = (dir / "notes.tmp").string();
    std::ofstream(stale) << "half a save";
    std::ofstream(other) << "not ours";
    launch();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(other));
}

}  // namespace
