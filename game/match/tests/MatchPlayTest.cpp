// Whole matches on the match screen, driven headless.
#include "MatchFixture.h"
#include "ai/AIGlobals.h"
#include "app/CStartScene.h"
#include "board/BoardString.h"
#include "match/ChessRole.h"

using namespace screentest;

namespace {

// Plays matches through injected touches in a headless application and checks the board, the side
// to move and the global settings afterwards. Typically a test starts a match, taps cells or named
// buttons and then runs frames until the result can be read. The computer's think runs on worker
// threads, so the timing tests wait for those before each frame, and one test holds the think with
// a gate. The settings g_fallModel and g_bHandCut are changed in mid-match and take effect with
// the next touch.
class MatchPlay : public MatchTest {};

TEST_F(MatchPlay, ComputerPlayingBlackOpensOnTheCentreHalfASecondAfterTheStart) {
    startMatch(0, 3, /*firstPlayer=*/0);
    // The think gets time to finish before each frame, so an early stone cannot hide behind a slow
    // think. 0.45 seconds are about 27 frames, three short of the half second.
    for (double t = 0; t < 0.45; t += 1.0 / 60) {
        engine::waitForWorkerThreads(10);
        frame();
        ASSERT_EQ(stones(), 0) << "too early at " << t;
    }
    waitForStones(1, 0.2);
    EXPECT_EQ(cell(7, 7), kBlackCell);
    EXPECT_EQ(screen()->getPlayer(), 0);  // the human, White, to move
}

TEST_F(MatchPlay, ComputerAnswersNoSoonerThanHalfASecondAfterTheHumansMove) {
    startMatch(0, 2);
    tapCell(7, 7);  // placed on touch down; the tap then runs two frames
    ASSERT_EQ(cell(7, 7), kBlackCell);
    // Starting at 2/60 counts the two frames the tap has already run, so t is the time since the
    // human's stone was placed.
    for (double t = 2.0 / 60; t < 0.48; t += 1.0 / 60) {
        engine::waitForWorkerThreads(10);
        frame();
        ASSERT_EQ(stones(), 1) << "too early at " << t;
    }
    waitForStones(2, 0.2);
    EXPECT_EQ(stones(), 2);
    EXPECT_EQ(screen()->getPlayer(), 1);
}

TEST_F(MatchPlay, TouchesWaitAndBackLeavesOnlyWhenTheThinkEndsWithoutItsStone) {
    startMatch(0, 3);
    ThinkGate gate;  // before the move, or the computer's think may finish first
    tapCell(7, 7);
    wait(0.6);  // the computer's turn: its think starts and is held
    ASSERT_TRUE(gate.waitStarted());
    tapCell(8, 8);  // refused: the computer is to move
    EXPECT_EQ(stones(), 1);
    back();
    wait(0.2);
    // Back has only raised the exit flag so far. The scene changes in a frame after the worker has
    // ended, which is why the release is followed by a wait for the threads and then by more
    // frames.
    EXPECT_EQ(sceneName(), "PlayGobangScene");  // still here: the think runs
    EXPECT_TRUE(g_bExitThread);
    gate.release();
    engine::waitForWorkerThreads(10);
    wait(0.1);
    EXPECT_EQ(sceneName(), "CStartScene");
    // The board is static and outlives the match screen, so it can still be read here. The tap
    // made during the think was dropped, not kept for later.
    EXPECT_EQ(PlayUI::m_iPositionPiece[8][8], kEmptyCell);
}

TEST_F(MatchPlay, DragModePlacesOnlyOnConfirm) {
    startMatch(1, 1, 1, /*fallModel=*/0);
    using Phase = engine::EventDispatcher::TouchPhase;
    const engine::Vec2 a = cellPoint(5, 5), b = cellPoint(6, 6);
    // In this mode touching and dragging only move a preview. The stone goes to the last cell
    // under the finger, (6, 6) and not (5, 5), once btn_gou is tapped.
    app->injectTouch(Phase::Began, a);
    frame();
    app->injectTouch(Phase::Moved, b);
    frame();
    app->injectTouch(Phase::Ended, b);
    frame();
    EXPECT_EQ(stones(), 0);
    engine::Node* confirm = find("btn_gou");
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisible());
    tapNamed("btn_gou");
    EXPECT_EQ(cell(6, 6), kBlackCell);
    EXPECT_EQ(stones(), 1);
    EXPECT_FALSE(confirm->isVisible());
}

TEST_F(MatchPlay, DraggingOverOccupiedCellsKeepsTheLastFreeOne) {
    startMatch(1, 1, 1, 1);
    tapCell(6, 6);  // tap mode for the first stone
    // The mode is switched between two stones of one match: the first was placed by a tap, the
    // next needs the confirm button.
    g_fallModel = 0;
    using Phase = engine::EventDispatcher::TouchPhase;
    app->injectTouch(Phase::Began, cellPoint(5, 6));
    frame();
    app->injectTouch(Phase::Moved, cellPoint(6, 6));  // occupied: the preview stays on (5, 6)
    frame();
    app->injectTouch(Phase::Ended, cellPoint(6, 6));
    frame();
    tapNamed("btn_gou");
    EXPECT_EQ(cell(5, 6), kWhiteCell);
}

TEST_F(MatchPlay, UndoTakesBackTwoStonesHalfASecondApartAndTheSameSideMovesAgain) {
    startMatch(1);
    tapCell(7, 7);
    tapNamed("btn_undo");  // one stone: nothing happens
    EXPECT_EQ(stones(), 1);
    tapCell(8, 8);
    tapCell(9, 9);
    ASSERT_EQ(stones(), 3);
    const int player = screen()->getPlayer();
    // The first stone goes with the tap itself: 3 stones become 2, are still 2 after another 0.3
    // seconds and are 1 by 0.6. Removing a pair gives the turn back to the side that had it.
    tapNamed("btn_undo");
    EXPECT_EQ(stones(), 2);
    tapCell(1, 1);  // refused while the undo runs
    EXPECT_EQ(cell(1, 1), kEmptyCell);
    wait(0.3);
    EXPECT_EQ(stones(), 2);
    wait(0.3);
    EXPECT_EQ(stones(), 1);
    EXPECT_EQ(cell(7, 7), kBlackCell);
    EXPECT_EQ(screen()->getPlayer(), player);
}

TEST_F(MatchPlay, ReplaySwapsWhoPlaysBlackAgainstTheComputer) {
    startMatch(0, 2, 1);
    // Role kind 1 is the human and 0 the computer. g_nFirstPlayer holds the kind that plays Black,
    // so the replays take it from 1 to 0 and back to 1.
    EXPECT_EQ(screen()->getBlackRole()->getRoleKind(), 1);
    tapNamed("btn_replay");
    EXPECT_EQ(g_nFirstPlayer, 0);
    EXPECT_EQ(screen()->getBlackRole()->getRoleKind(), 0);
    waitForStones(1);
    EXPECT_EQ(cell(7, 7), kBlackCell);
    tapNamed("btn_replay");
    EXPECT_EQ(g_nFirstPlayer, 1);
    EXPECT_EQ(screen()->getBlackRole()->getRoleKind(), 1);
}

TEST_F(MatchPlay, NextLevelStopsAtSeven) {
    startMatch(0, 6);
    screen()->replayHighGame();
    EXPECT_EQ(g_nLevel, 7);
    screen()->replayHighGame();
    EXPECT_EQ(g_nLevel, 7);
    // Adding both levels avoids depending on which colour the computer has.
    EXPECT_EQ(screen()->getWhiteRole()->getAILevel() + screen()->getBlackRole()->getAILevel() > 0, true);
}

TEST_F(MatchPlay, AForbiddenBlackMoveIsRefusedWithTheStampAndBlackStillMoves) {
    startMatch(1);
    g_bHandCut = true;
    // Black: (5,7) (6,7) and (7,5) (7,6); White far away. (7,7) makes a double three.
    const int moves[][2] = {{5, 7}, {0, 0}, {6, 7}, {0, 2}, {7, 5}, {0, 4}, {7, 6}, {0, 6}};
    for (const auto& m : moves) tapCell(m[0], m[1]);
    ASSERT_EQ(screen()->getPlayer(), 1);
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kEmptyCell);
    EXPECT_EQ(screen()->getPlayer(), 1);
    EXPECT_NE(find("img_handcut"), nullptr);
    // The setting is read again for each move: the cell refused a moment ago is accepted now, and
    // the refusal has not cost Black the turn.
    g_bHandCut = false;
    tapCell(7, 7);
    EXPECT_EQ(cell(7, 7), kBlackCell);
}

TEST_F(MatchPlay, FiveBlinksThenTheMatchEnds) {
    startMatch(1);
    // Black fills (3, 7) to (6, 7) and White (3, 9) to (6, 9). Black moves first, so the tap on
    // (7, 7) completes five while White has four.
    for (int i = 0; i < 4; ++i) {
        tapCell(3 + i, 7);
        tapCell(3 + i, 9);
    }
    tapCell(7, 7);
    EXPECT_TRUE(screen()->getGameOver());
    EXPECT_EQ(screen()->getWin(), 1);
    wait(1.0);  // the blink, then the end of the match
    EXPECT_TRUE(screen()->getGameOver());
    tapCell(10, 10);  // nothing more is placed
    EXPECT_EQ(cell(10, 10), kEmptyCell);
}

TEST_F(MatchPlay, HintPlaysTheStrongestMoveForTheHumanAndRestoresTheLevel) {
    startMatch(0, 1);
    tapCell(7, 7);
    waitForStones(2);
    ASSERT_EQ(screen()->getPlayer(), 1);
    tapNamed("btn_hint");
    // The hint borrows the human's own role: its level goes from 1 to 7 for this think and has to
    // be 1 again, with the hint flag cleared, once the stone is down.
    EXPECT_EQ(screen()->getBlackRole()->getAILevel(), 7);
    // The computer answers no sooner than half a second after this stone, so the count is still
    // three when it is checked.
    waitForStones(3);
    EXPECT_EQ(stones(), 3);
    EXPECT_EQ(screen()->getBlackRole()->getAILevel(), 1);
    EXPECT_FALSE(screen()->getBlackRole()->getHintAI());
}

}  // namespace
