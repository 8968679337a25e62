// An unfinished match survives leaving, the background and quitting.
#include <filesystem>

#include "MatchFixture.h"
#include "engine/FileUtils.h"
#include "match/SaveFileManager.h"

using namespace screentest;

namespace {

class MatchResume : public MatchTest {
protected:
    // Enters the mode again the way the hub does when the save was not
    // changed since it was loaded, or after "continue".
    void resumeMatch(int playModel) {
        g_nPlayModel = playModel;
        g_bNewGame = false;
        engine::Director::getInstance()->replaceScene(PlayGobangScene::createScene());
        frame();
    }
    std::string board() const {
        std::string b;
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) b += static_cast<char>('0' + PlayUI::m_iPositionPiece[x][y]);
        }
        return b;
    }
};

TEST_F(MatchResume, QuittingAndRestartingResumesTheSameStonesSideAndClock) {
    startMatch(1);
    tapCell(7, 7);
    tapCell(8, 8);
    tapCell(6, 6);
    wait(12.0);
    const std::string before = board();
    const float clock = screen()->getTime();
    relaunch();  // the application quits and starts again
    EXPECT_TRUE(SaveFileManager::getInstance()->isFileExist(
        SaveFileManager::getInstance()->getDataFileSrc("")))
        << "no save after quitting";
    resumeMatch(1);
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(screen()->getPlayer(), 0);  // White to move after three stones
    EXPECT_NEAR(screen()->getTime(), clock, 0.1);
    EXPECT_EQ(screen()->getRegretStack().size(), 3u);
    ASSERT_NE(screen()->getBkChessLayOut()->getChildByTag(7 + 15 * 7), nullptr);  // stones drawn again
    tapCell(9, 9);
    EXPECT_EQ(cell(9, 9), kWhiteCell);
}

TEST_F(MatchResume, GoingToTheBackgroundSavesTheMatch) {
    startMatch(1);
    tapCell(7, 7);
    wait(3.0);
    app->enterBackground();
    engine::waitForWorkerThreads(5);
    const std::string path = SaveFileManager::getInstance()->getDataFileSrc("");
    SaveFileManager::getInstance()->deleteFileFD();  // as a phone ending the process
    EXPECT_EQ(std::filesystem::file_size(path), 2853u);
}

TEST_F(MatchResume, MoreThanTwoHundredMovesKeepTheNewestTwoHundredAndEveryStone) {
    startMatch(1);
    // Colours by (x + 2y) mod 4 never line up five in any direction.
    std::vector<std::pair<int, int>> black, white;
    for (int x = 0; x < 15; ++x) {
        for (int y = 0; y < 15; ++y) ((x + 2 * y) % 4 < 2 ? black : white).push_back({x, y});
    }
    for (int i = 0; i < 105; ++i) {
        tapCell(black[i].first, black[i].second);
        tapCell(white[i].first, white[i].second);
    }
    ASSERT_FALSE(screen()->getGameOver());
    ASSERT_EQ(stones(), 210);
    const std::string before = board();
    relaunch();
    resumeMatch(1);
    EXPECT_EQ(board(), before);
    EXPECT_EQ(screen()->getRegretStack().size(), 200u);
}

TEST_F(MatchResume, AFinishedMatchLeavesNoSave) {
    startMatch(1);
    for (int i = 0; i < 4; ++i) {
        tapCell(3 + i, 7);
        tapCell(3 + i, 9);
    }
    auto* saves = SaveFileManager::getInstance();
    saves->deleteFileFD();  // the background writer has written the save
    EXPECT_TRUE(saves->isFileExist(saves->getDataFileSrc("")));
    tapCell(7, 7);
    wait(1.0);  // blink, then the end
    screen()->RoleGameOver(1);
    EXPECT_FALSE(saves->isFileExist(saves->getDataFileSrc("")));
    back();
    EXPECT_FALSE(saves->isFileExist(saves->getDataFileSrc("")));
}

}  // namespace
