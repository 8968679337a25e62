// Puzzle matches started from a collection: resuming or asking, coming back
// to the same collection by every way out of the match, and the looks and
// ticks of the progress.
#include "PuzzleTestSupport.h"
#include "match/GameOverLayer.h"
#include "match/NewGameOrContine.h"
#include "puzzle/TempPlayUILayer.h"

using namespace screentest;

namespace {

class PuzzleProgress : public PuzzleScreenTest {
  protected:
    // Black plays on the first empty cell from the centre that takes a stone.
    void blackPlaysFirstEmptyCell() {
        const int before = stones();
        // A cell may refuse the stone; the count then stays the same and the search goes on.
        for (int d = 0; d < kBoardSize * kBoardSize && stones() == before; ++d) {
            // d runs along the row from the centre (7, 7) and wraps at the edge: d = 8 gives (0,
            // 7), and d = 15 starts the next row at (7, 8).
            const int x = (7 + d % 15) % 15, y = (7 + d / 15) % 15;
            if (cell(x, y) == kEmptyCell) tapCell(x, y);
        }
        ASSERT_EQ(stones(), before + 1);
    }
    // ... and the computer answers.
    void blackPlaysOnce() {
        const int before = stones();
        blackPlaysFirstEmptyCell();
        // Two more stones than before: black's and the reply. The computer takes its time, so the
        // count is waited for.
        waitForStones(before + 2, 10);
        ASSERT_EQ(stones(), before + 2);
    }
    TempPlayUILayer* question() const {
        // The question is a child of the collection, found by its tag; null covers both a closed
        // collection and one that asks nothing.
        return collection() ? dynamic_cast<TempPlayUILayer*>(
                                  collection()->getChildByTag(FamouseChess::kCarrierTag))
                            : nullptr;
    }
    void expectBackInCollection(int record, int heroRank) {
        EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
        // A failed assert here leaves just this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop their test too.
        ASSERT_NE(collection(), nullptr) << "the collection is open again";
        EXPECT_EQ(collection()->getModel(), record);
        EXPECT_EQ(g_nHeroRank, heroRank);
    }
};

TEST_F(PuzzleProgress, EveryWayOutOfAHighPuzzleLandsInTheHighCollection) {
    enum Way { kBackKey, kBackButton, kResultReturn, kBackKeyWhileThinking };
    for (Way way : {kBackKey, kBackButton, kResultReturn, kBackKeyWhileThinking}) {
        SCOPED_TRACE(way);
        ASSERT_NE(openCollection(SetUpLayer::kHigh), nullptr);
        // The first three ways play no stone, so the next round's tap meets no changed save and
        // goes straight to the match.
        tapItem(collection(), 2);
        ASSERT_NE(screen(), nullptr);
        EXPECT_EQ(screen()->getStrFile(), "challenge/model/high/3.dat");
        switch (way) {
            case kBackKey:
                back();
                break;
            case kBackButton:
                tapNamed("btn_back");
                break;
            case kResultReturn:
                screen()->RoleGameOver(0);
                tapNamed(GameOverLayer::kReturnName);
                break;
            case kBackKeyWhileThinking: {
                // Holds the computer's think open, so the back key is sure to fall inside it.
                ThinkGate thinks;
                blackPlaysFirstEmptyCell();
                ASSERT_TRUE(thinks.waitStarted());
                back();
                EXPECT_EQ(sceneName(), "PlayGobangScene") << "leaving waits for the think";
                thinks.release();
                // Leaving is completed after the worker ends, so wait for it and then give the
                // scene change a frame.
                engine::waitForWorkerThreads(10);
                frame();
                break;
            }
        }
        frame();
        ASSERT_NO_FATAL_FAILURE(expectBackInCollection(4, 11));
        // Started and not solved: the played look, no tick.
        EXPECT_EQ(status(4, 2), 2);
        EXPECT_TRUE(looksPlayed(collection()->itemAt(2)));
        EXPECT_EQ(labelColour(collection()->itemAt(2)), ChallengeModel::kPlayedLabelColour);
        EXPECT_FALSE(hasTick(collection()->itemAt(2)));
        EXPECT_FALSE(looksPlayed(collection()->itemAt(3)));
    }
}

TEST_F(PuzzleProgress, ASolvedPuzzlePlayedAndLostAgainKeepsItsTick) {
    launch();
    // Written before the collection opens, because the looks and ticks are taken from the saved
    // record.
    setStatus(4, 5, 1);
    ASSERT_NE(openCollection(SetUpLayer::kHigh), nullptr);
    EXPECT_TRUE(hasTick(collection()->itemAt(5)));
    EXPECT_EQ(collection()->itemAt(5)->getChildByTag(ChallengeModel::kTick)->getOpacity(), 128);
    EXPECT_TRUE(looksPlayed(collection()->itemAt(5)));
    tapItem(collection(), 5);
    ASSERT_NE(screen(), nullptr);
    screen()->RoleGameOver(0);
    tapNamed(GameOverLayer::kReturnName);
    frame();
    ASSERT_NO_FATAL_FAILURE(expectBackInCollection(4, 11));
    // The lost replay must not turn solved into played, 1 into 2.
    EXPECT_EQ(status(4, 5), 1);
    EXPECT_TRUE(hasTick(collection()->itemAt(5)));
    EXPECT_EQ(collection()->itemAt(5)->getChildren().size(), 2u) << "one label, one tick";
}

TEST_F(PuzzleProgress, TheResultScreensNextButtonMovesOnToTheNextPuzzleOfTheCollection) {
    ASSERT_NE(openCollection(SetUpLayer::kPrimary), nullptr);
    tapItem(collection(), 0);
    ASSERT_NE(screen(), nullptr);
    // Here 1 ends the match as solved, which the status below confirms; the 0 used in the tests
    // above marks no solve.
    screen()->RoleGameOver(1);
    EXPECT_EQ(status(2, 0), 1);
    tapTag(screen()->getChildByTag(GameOverLayer::kDialogTag), GameOverLayer::kNext);
    frame();
    EXPECT_EQ(screen()->getStrFile(), "challenge/model/primary/2.dat");
    // The next-puzzle hook moved the identity from 0 to 1, and the new match records its progress
    // under that index.
    EXPECT_EQ(SaveFileManager::getInstance()->getStIntModelBigSmall().small, 1);
    EXPECT_FALSE(screen()->getNumberedCells().empty()) << "the next puzzle's solution";
    EXPECT_EQ(status(2, 1), 2) << "recorded as played";
}

TEST_F(PuzzleProgress, AChangedSaveAsksAndAnUnchangedOneResumesWithoutAsking) {
    ASSERT_NE(openCollection(SetUpLayer::kMiddle), nullptr);
    tapItem(collection(), 0);
    ASSERT_NE(screen(), nullptr);
    // The stones the puzzle starts with, kept to recognise a fresh start later; played is the
    // count after one exchange, two more.
    const int given = stones();
    blackPlaysOnce();
    const int played = stones();
    back();
    frame();
    ASSERT_NO_FATAL_FAILURE(expectBackInCollection(3, 10));
    // The two conditions clickItemDone needs for the question: a save under this name and a change
    // since loading.
    ASSERT_TRUE(SaveFileManager::getInstance()->isChessDataFileExist("middle_1"));
    ASSERT_TRUE(g_bOperater3);

    // Changed since it was loaded: the question, carrying the puzzle's file.
    tapItem(collection(), 0);
    ASSERT_NE(question(), nullptr);
    EXPECT_EQ(question()->getChanllegeFileSrc(), "challenge/model/middle/1.dat");
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
    tapNamed("btn_continue");
    frame();
    ASSERT_NE(screen(), nullptr) << sceneName();
    EXPECT_EQ(stones(), played);
    EXPECT_FALSE(g_bGoonGame) << "the match has taken the continue flag";
    EXPECT_FALSE(g_bOperater3) << "loading a match marks it unchanged";

    // Left unchanged: the save resumes without a question.
    back();
    frame();
    ASSERT_NO_FATAL_FAILURE(expectBackInCollection(3, 10));
    tapItem(collection(), 0);
    ASSERT_NE(screen(), nullptr) << "resumed at once";
    EXPECT_FALSE(g_bNewGame);
    // The same count as when the match was left shows that the save was loaded, not the bare
    // puzzle.
    EXPECT_EQ(stones(), played);

    // Changed again, and this time started anew from the question.
    blackPlaysOnce();
    back();
    frame();
    tapItem(collection(), 0);
    ASSERT_NE(question(), nullptr);
    tapNamed("btn_new");
    frame();
    ASSERT_NE(screen(), nullptr);
    EXPECT_TRUE(g_bNewGame);
    // Two exchanges have added four stones by now; starting anew drops them and returns to the
    // puzzle's own count.
    EXPECT_EQ(stones(), given);
}

}  // namespace
