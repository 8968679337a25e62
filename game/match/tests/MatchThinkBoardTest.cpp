// While the computer thinks its trial stones are on the board: nothing the
// screen does may read or write the board until the think is over.
#include <fstream>
#include <thread>

#include "MatchFixture.h"
#include "board/PuzzleFile.h"
#include "match/SaveFileManager.h"

using namespace screentest;

namespace {

// Holds a think while its trial stone is on the board, asks for a save or a replay, and checks
// that no trace of that stone is left in the result. The gate must exist before the touch that
// starts the think; after waitStarted the trial stone is down, and release lets the worker take it
// back and finish. A save blocks the caller until then, while a replay is put off to a later
// frame.
class MatchThinkBoard : public MatchTest {};

TEST_F(MatchThinkBoard, TheBackgroundSaveWaitsUntilTheThinkHasTakenBackItsTrialStones) {
    startMatch(0, 1);
    ThinkGate think(ThinkGate::WithTrialStone);
    tapCell(7, 7);
    ASSERT_TRUE(think.waitStarted());
    ASSERT_EQ(cell(0, 0), kWhiteCell) << "the think's trial stone";
    // The save waits for the think: the think ends a moment later.
    std::thread later([&] {
        // enterBackground blocks this test's main thread until the think ends, so the release has
        // to come from another thread or both would wait forever. The delay gives the save time to
        // begin waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        think.release();
    });
    app->enterBackground();
    later.join();
    auto* saves = SaveFileManager::getInstance();
    saves->deleteFileFD();  // what the writer holds is on the device
    _st_play_info saved;
    ASSERT_EQ(saves->loadMatchSnapshot("", saved), SaveFileManager::MatchLoad::Applied);
    EXPECT_EQ(saved.cells[0], kEmptyCell) << "a trial stone was saved";
    EXPECT_EQ(saved.cells[7 * 15 + 7], kBlackCell);
    // 224 of the 225 cells must be empty, which rules out a trial stone anywhere and not just on
    // the first cell.
    EXPECT_EQ(std::count(saved.cells.begin(), saved.cells.end(), kEmptyCell), kBoardCells - 1);
}

TEST_F(MatchThinkBoard, APuzzleReplayAskedForDuringTheThinkStartsOnceTheThinkIsOver) {
    launch();
    PuzzlePosition p;
    p.cells[7][7] = kBlackCell;
    p.cells[8][7] = kBlackCell;
    p.cells[6][8] = kWhiteCell;
    const auto bytes = writePuzzleFile(p);
    const std::string file = (dir / "p_3.dat").string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    g_nPlayModel = 2;
    g_nHeroRank = 9;
    g_fallModel = 1;
    g_bFallModeNotice = true;
    engine::Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(file));
    frame();
    ASSERT_EQ(stones(), 3);

    ThinkGate think(ThinkGate::WithTrialStone);
    tapCell(9, 7);
    ASSERT_TRUE(think.waitStarted());
    tapNamed("btn_replay");
    wait(0.2);
    think.release();
    engine::waitForWorkerThreads(10);
    // Longer than the half second before a computer's answer, so a stone from the abandoned think
    // would have shown up by now.
    wait(0.6);
    EXPECT_FALSE(think.boardChangedUnderThink()) << "the replay changed the board under the think";
    EXPECT_EQ(stones(), 3) << "the puzzle's position, without the think's move";
    EXPECT_EQ(cell(9, 7), kEmptyCell);
    EXPECT_EQ(screen()->getPlayer(), 1);
    EXPECT_TRUE(screen()->getRegretStack().empty());
    tapCell(9, 7);  // the player moves again
    EXPECT_EQ(cell(9, 7), kBlackCell);
}

TEST_F(MatchThinkBoard, AReplayAskedForDuringAHintStartsOnceTheHintsThinkIsOver) {
    startMatch(0, 1);
    tapCell(7, 7);
    waitForStones(2);
    ThinkGate think(ThinkGate::WithTrialStone);
    tapNamed("btn_hint");
    ASSERT_TRUE(think.waitStarted());
    tapNamed("btn_replay");
    wait(0.2);
    EXPECT_EQ(stones(), 3) << "two stones and the trial stone, until the think is over";
    think.release();
    engine::waitForWorkerThreads(10);
    // A single frame is enough to start the replay and too short for a new opening stone: the
    // replay gives Black to the computer, which waits half a second before it plays.
    frame();
    EXPECT_FALSE(think.boardChangedUnderThink());
    EXPECT_EQ(stones(), 0) << "replayed, without the hint's stone";
    EXPECT_FALSE(screen()->getBlackRole()->getHintAI());
}

}  // namespace
