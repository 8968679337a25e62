// A puzzle match: the position and numbers of its file, hint, replay, resume.
#include <filesystem>
#include <fstream>

#include "MatchFixture.h"
#include "board/PuzzleFile.h"
#include "engine/FileUtils.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

// Starts puzzle matches from files written on the spot and checks what the file supplies, what a
// replay resets and what a save brings back. startPuzzle writes the position, sets the mode
// globals and opens the scene. Tests that resume call relaunch, set g_bNewGame to false and open
// the scene again with the path kept in puzzleFile. The hero rank and the file's name together
// form the name of the save, so a resume needs the same two values as the first start.
class MatchPuzzle : public MatchTest {
protected:
    // Writes a puzzle file into the writable directory and starts it.
    void startPuzzle(const PuzzlePosition& position, int heroRank = 10) {
        // A caller may have shut the application down to change the locale, or not have started
        // one yet; a running one is kept.
        if (!app) launch();
        const auto bytes = writePuzzleFile(position);
        // The name matters: 7 becomes the puzzle number in the caption, and p_7 with hero rank 10
        // gives the save name middle_p_7.
        const std::string file = (dir / "p_7.dat").string();
        // The stream is a temporary, so it is closed at the end of this statement and the file is
        // complete before the scene reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        puzzleFile = file;
        g_nPlayModel = 2;
        g_nHeroRank = heroRank;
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
        // Numbered cells and getPointByXY take the coordinates the other way round from tapCell:
        // {7, 9, 1} is the cell that tapCell(9, 7) plays. Black plays the odd numbers, so 1 and 3
        // make a solution of two Black moves.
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
    // Undo works from the move stack, which holds no given stones, so it finds nothing to take
    // back.
    tapNamed("btn_undo");
    EXPECT_EQ(stones(), 4);
    // A puzzle gives Black to the human and White to the computer at level 7, although startPuzzle
    // sets no level.
    EXPECT_EQ(screen()->getBlackRole()->getRoleKind(), 1);
    EXPECT_EQ(screen()->getWhiteRole()->getRoleKind(), 0);
    EXPECT_EQ(screen()->getWhiteRole()->getAILevel(), 7);
    EXPECT_EQ(screen()->getCanjuModelName(), "middle_p_7");
}

TEST_F(MatchPuzzle, TheHintShowsTheNumbersAndReplayHidesThemAgain) {
    startPuzzle(samplePosition());
    // The size is checked first because the loops over the labels would pass without testing
    // anything if the list were empty.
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

// What the player is told: the collection, the number and the goal where
// other matches show their level, in each language.
TEST_F(MatchPuzzle, TheCaptionNamesThePuzzleAndItsGoal) {
    struct CaptionCase {
        const char* locale;
        int heroRank;
        // How many of the sample's three numbered cells are kept. With 3 the highest number is 3
        // and the goal is two Black moves; with 0 there is no goal and the caption ends after the
        // puzzle number.
        size_t numbers;
        const char* caption;
    };
    const CaptionCase cases[] = {
        {"zh_CN", 10, 3, "中级残局 第7关\n黑先2步胜"},
        {"zh_TW", 11, 3, "高級殘局 第7關\n黑先2步勝"},
        {"ja_JP", 9, 3, "初級 第7問\n黒先2手勝ち"},
        {"zh_CN", 9, 0, "初级残局 第7关"},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        // Each language needs a fresh start: the application is shut down, the text tables of the
        // previous case are dropped, and startPuzzle launches again with the new locale. On the
        // first pass nothing is running yet.
        shutDown();
        resetTextTablesForTesting();
        locale = c.locale;
        PuzzlePosition p = samplePosition();
        p.numbered.resize(c.numbers);
        startPuzzle(p, c.heroRank);
        auto* caption = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(
            screen(), PlayUI::kPuzzleCaptionName);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->getString(), c.caption);
    }
    resetTextTablesForTesting();
    // Other matches show their level instead.
    startMatch(0, 3);
    // Other matches have the caption too, only hidden, so the lookup still finds it.
    EXPECT_FALSE(engine::ui::Helper::seekWidgetByName(screen(), PlayUI::kPuzzleCaptionName)->isVisible());
}

// A number the file leaves out (a cell off the board) does not shorten the
// goal: the solution still runs to its highest number.
TEST_F(MatchPuzzle, TheGoalCountsToTheHighestNumberWhenOneIsDropped) {
    locale = "zh_CN";
    resetTextTablesForTesting();
    PuzzlePosition p = samplePosition();
    // A highest number n means (n + 1) / 2 Black moves, so 5 gives the 3 in the caption. Counting
    // the four remaining cells would give only 2.
    p.numbered = {{7, 9, 1}, {7, 5, 2}, {7, 10, 3}, {6, 10, 5}};  // 4 dropped
    startPuzzle(p);
    ASSERT_EQ(screen()->getNumberedCells().size(), 4u);
    auto* caption = engine::ui::Helper::seekWidgetByName<engine::ui::Text>(
        screen(), PlayUI::kPuzzleCaptionName);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "中级残局 第7关\n黑先3步胜");
    resetTextTablesForTesting();
}

// The last-move mark is for moves: none on the given stones, at the start
// or after a resume without moves; the first move gets it.
TEST_F(MatchPuzzle, TheLastMoveMarkIsNotOnAGivenStone) {
    startPuzzle(samplePosition());
    engine::Node* mark = screen()->getBkChessLayOut()->getChildByName("img_sel");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    screen()->savePlayInfo();
    relaunch();
    g_nPlayModel = 2;
    g_bNewGame = false;
    engine::Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(puzzleFile));
    frame();
    // The earlier pointer belonged to the scene that went away with the relaunch, so the mark is
    // looked up again.
    mark = screen()->getBkChessLayOut()->getChildByName("img_sel");
    EXPECT_EQ(stones(), 4);
    EXPECT_FALSE(mark->isVisible());
    tapCell(9, 7);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), screen()->getPointByXY(7, 9));
}

TEST_F(MatchPuzzle, AResumedPuzzleShowsItsNumbersAgainWithTheStonesOfTheSave) {
    startPuzzle(samplePosition());
    tapNamed("btn_hint");
    tapCell(9, 7);  // Black plays on; the computer answers
    // Four given stones, Black's move and the computer's answer make six. Waiting for the answer
    // means no think is running when the application quits.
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
    // The hint was not tapped after the relaunch, so the save must also have kept that the numbers
    // were showing.
    EXPECT_TRUE(screen()->getNumberedCells()[0].label->isVisible());
}

// The file holds number 2 off the board: the other cells keep 1 and 3, new
// and resumed.
TEST_F(MatchPuzzle, ANumberOffTheBoardLeavesTheOthersTheirOwn) {
    PuzzlePosition p = samplePosition();
    p.numbered = {{7, 9, 1}, {7, 10, 3}};
    startPuzzle(p);
    // It asks for the screen on each call, so it also reads the match built after the relaunch.
    auto labelNames = [&] {
        std::vector<std::string> names;
        for (const auto& n : screen()->getNumberedCells()) names.push_back(n.label->getName());
        return names;
    };
    // Labels are named after the number in the file and not after their place in the list: the
    // second of two is number_3.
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
    // The damage is done after the relaunch because quitting writes the save and would replace it.
    std::ofstream(save, std::ios::binary | std::ios::trunc) << "damaged";
    g_nPlayModel = 2;
    g_nHeroRank = 10;
    g_bNewGame = false;  // the collection resumes an unchanged save
    engine::Director::getInstance()->replaceScene(
        PlayGobangScene::createSceneByChanllege(puzzleFile));
    frame();
    EXPECT_TRUE(std::filesystem::exists(dir / "middle_p_7_info.dat.bad"));
    // Four stones and not six: the two moves played before the quit were only in the save. The
    // stack is empty and Black moves first, as in a new start.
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
    // In a puzzle the hint button reveals numbers and plays no stone, unlike in a match against
    // the computer.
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
    // The scene opens even though the position could not be read. The board is then empty and
    // Black has the first move.
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(stones(), 0);
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kBlackCell);
}

}  // namespace
