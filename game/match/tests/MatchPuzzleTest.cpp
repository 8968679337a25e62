// A puzzle match: the position and numbers of its file, hint, replay, resume.
#include <filesystem>
#include <fstream>

#include "MatchFixture.h"
#include "board/PuzzleFile.h"
#include "engine/FileUtils.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"

using namespace screentest;

namespace {

class MatchPuzzle : public MatchTest {
protected:
    // Writes a puzzle file into the writable directory and starts it.
    void startPuzzle(const PuzzlePosition& position) {
        if (!app) launch();
        const auto bytes = writePuzzleFile(position);
        const std::string file = (dir / "p_7.dat").string();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        puzzleFile = file;
        g_nPlayModel = 2;
        g_nHeroRank = 10;
        g_fallModel = 1;
        g_bFallModeNotice = true;
        g_bNewGame = true;
        SaveFileManager::getInstance()->setStIntModelBigSmall({3, 0, 6});
        engine::Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(file));
        frame();
    }
    static PuzzlePosition samplePosition() {
        PuzzlePosition p;
        p.cells[7][7] = kBlackCell;
        p.cells[8][7] = kBlackCell;
        p.cells[6][8] = kWhiteCell;
        p.cells[14][14] = kWhiteCell;
        p.numbered = {{7, 9, 1}, {7, 5, 2}, {7, 10, 3}};
        return p;
    }
    std::string puzzleFile;
};

TEST_F(MatchPuzzle, TheFilesStonesAreOnTheBoardButNotOnTheMoveStack) {
    startPuzzle(samplePosition());
    EXPECT_EQ(cell(7, 7), kBlackCell);
    EXPECT_EQ(cell(14, 14), kWhiteCell);
    EXPECT_EQ(stones(), 4);
    EXPECT_TRUE(screen()->getRegretStack().empty());
    tapNamed("btn_undo");
    EXPECT_EQ(stones(), 4);
    EXPECT_EQ(screen()->getBlackRole()->getRoleKind(), 1);
    EXPECT_EQ(screen()->getWhiteRole()->getRoleKind(), 0);
    EXPECT_EQ(screen()->getWhiteRole()->getAILevel(), 7);
    EXPECT_EQ(screen()->getCanjuModelName(), "middle_p_7");
}

TEST_F(MatchPuzzle, TheHintShowsTheNumbersAndReplayHidesThemAgain) {
    startPuzzle(samplePosition());
    ASSERT_EQ(screen()->getNumberedCells().size(), 3u);
    for (const auto& n : screen()->getNumberedCells()) EXPECT_FALSE(n.label->isVisible());
    tapNamed("btn_hint");
    for (const auto& n : screen()->getNumberedCells()) EXPECT_TRUE(n.label->isVisible());
    EXPECT_EQ(screen()->getNumberedCells()[0].label->getPosition(), screen()->getPointByXY(7, 9));
    tapNamed("btn_replay");
    ASSERT_EQ(screen()->getNumberedCells().size(), 3u);
    for (const auto& n : screen()->getNumberedCells()) EXPECT_FALSE(n.label->isVisible());
    EXPECT_EQ(stones(), 4);
}

TEST_F(MatchPuzzle, AResumedPuzzleShowsItsNumbersAgainWithTheStonesOfTheSave) {
    startPuzzle(samplePosition());
    tapNamed("btn_hint");
    tapCell(9, 7);  // Black plays on; the computer answers
    waitForStones(6);
    const int before = stones();
    relaunch();
    g_nPlayModel = 2;
    g_nHeroRank = 10;
    g_bNewGame = false;
    engine::Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(puzzleFile));
    frame();
    EXPECT_EQ(stones(), before);
    ASSERT_EQ(screen()->getNumberedCells().size(), 3u);
    EXPECT_TRUE(screen()->getNumberedCells()[0].label->isVisible());
}

// The file holds number 2 off the board: the other cells keep 1 and 3, new
// and resumed.
TEST_F(MatchPuzzle, ANumberOffTheBoardLeavesTheOthersTheirOwn) {
    PuzzlePosition p = samplePosition();
    p.numbered = {{7, 9, 1}, {7, 10, 3}};
    startPuzzle(p);
    auto labelNames = [&] {
        std::vector<std::string> names;
        for (const auto& n : screen()->getNumberedCells()) names.push_back(n.label->getName());
        return names;
    };
    const std::vector<std::string> expected = {"number_1", "number_3"};
    EXPECT_EQ(labelNames(), expected);
    EXPECT_EQ(screen()->getNumberedCells()[1].label->getPosition(), screen()->getPointByXY(7, 10));
    tapCell(9, 7);
    waitForStones(6);
    relaunch();
    g_nPlayModel = 2;
    g_nHeroRank = 10;
    g_bNewGame = false;
    engine::Director::getInstance()->replaceScene(
        PlayGobangScene::createSceneByChanllege(puzzleFile));
    frame();
    EXPECT_EQ(labelNames(), expected);
}

TEST_F(MatchPuzzle, ADamagedSaveIsKeptAsideAndThePuzzleStartsAnewFromItsFile) {
    startPuzzle(samplePosition());
    tapCell(9, 7);
    waitForStones(6);
    relaunch();
    const auto save = dir / "middle_p_7_info.dat";
    ASSERT_TRUE(std::filesystem::exists(save));
    std::ofstream(save, std::ios::binary | std::ios::trunc) << "damaged";
    g_nPlayModel = 2;
    g_nHeroRank = 10;
    g_bNewGame = false;  // the collection resumes an unchanged save
    engine::Director::getInstance()->replaceScene(
        PlayGobangScene::createSceneByChanllege(puzzleFile));
    frame();
    EXPECT_TRUE(std::filesystem::exists(dir / "middle_p_7_info.dat.bad"));
    EXPECT_EQ(stones(), 4) << "the puzzle's own position";
    EXPECT_EQ(cell(7, 7), kBlackCell);
    EXPECT_EQ(cell(9, 7), kEmptyCell);
    EXPECT_TRUE(screen()->getRegretStack().empty());
    EXPECT_EQ(screen()->getNumberedCells().size(), 3u);
    EXPECT_EQ(screen()->getPlayer(), 1);
}

TEST_F(MatchPuzzle, AFileWithoutNumbersGivesAHintThatShowsNothing) {
    PuzzlePosition p = samplePosition();
    p.numbered.clear();
    startPuzzle(p);
    EXPECT_TRUE(screen()->getNumberedCells().empty());
    tapNamed("btn_hint");
    EXPECT_EQ(stones(), 4);
}

TEST_F(MatchPuzzle, ADamagedFileLoadsNothingAndTheMatchStillRuns) {
    launch();
    const std::string file = (dir / "broken.dat").string();
    std::ofstream(file, std::ios::binary) << "\x0f\x00\x00";
    g_nPlayModel = 2;
    g_bNewGame = true;
    g_fallModel = 1;
    engine::Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(file));
    frame();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(stones(), 0);
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kBlackCell);
}

}  // namespace
