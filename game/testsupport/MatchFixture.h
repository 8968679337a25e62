#pragma once
// A running local match: start it in a mode, touch its cells, read its board.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "ScreenFixture.h"
#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/ChessRole.h"
#include "match/MatchGlobals.h"
#include "match/PuzzleGlobals.h"
#include "ai/AIGlobals.h"
#include "ai/PatternGuard.h"
#include "match/PlayGobangScene.h"
#include "match/PlayUI.h"

namespace screentest {

// Holds every think at its start while it lives (or until released), so a
// test can look at the screen while the computer is thinking.
//
// WithTrialStone: the held think owns the board as a real one does, with
// the think guard taken and a trial stone on the first empty cell; on
// release it takes the stone back and notes whether anything else on the
// board changed meanwhile (boardChangedUnderThink).
class ThinkGate {
public:
    enum Hold { AtStart, WithTrialStone };
    explicit ThinkGate(Hold hold = AtStart) {
        ChessRole::setThinkStartHookForTesting([this, hold] {
            if (hold == AtStart) {
                waitOpen();
                return;
            }
            PatternThinkGuard owner;
            auto& board = PlayUI::m_iPositionPiece;
            unsigned char* cells = &board[0][0];
            unsigned char* trial = std::find(cells, cells + kBoardCells, kEmptyCell);
            if (trial != cells + kBoardCells) *trial = kWhiteCell;
            unsigned char before[kBoardCells];
            std::copy(cells, cells + kBoardCells, before);
            waitOpen();
            const bool changed = !std::equal(cells, cells + kBoardCells, before);
            if (trial != cells + kBoardCells) *trial = kEmptyCell;
            std::lock_guard<std::mutex> lock(m_);
            boardChanged_ = boardChanged_ || changed;
        });
    }
    ~ThinkGate() {
        release();
        engine::waitForWorkerThreads(10);
        ChessRole::setThinkStartHookForTesting(nullptr);
    }
    ThinkGate(const ThinkGate&) = delete;
    ThinkGate& operator=(const ThinkGate&) = delete;
    bool waitStarted() {
        std::unique_lock<std::mutex> lock(m_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [this] { return started_ > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    bool boardChangedUnderThink() {
        std::lock_guard<std::mutex> lock(m_);
        return boardChanged_;
    }

private:
    void waitOpen() {
        std::unique_lock<std::mutex> lock(m_);
        ++started_;
        cv_.notify_all();
        cv_.wait(lock, [this] { return open_; });
    }

    std::mutex m_;
    std::condition_variable cv_;
    int started_ = 0;
    bool open_ = false;
    bool boardChanged_ = false;
};

class MatchTest : public ScreenTest {
protected:
    // Every test starts from the process's initial local-game state.
    void SetUp() override {
        ScreenTest::SetUp();
        g_nPlayModel = 0;
        g_nLevel = 1;
        g_bHandCut = false;
        g_bNewGame = true;
        g_bOrdinaryPass = false;
        g_bCanjuPass = false;
        g_bExitThread = false;
        g_bGoonGame = false;
        g_bOperater1 = g_bOperater2 = g_bOperater3 = false;
        g_nHeroRank = 0;
    }

    // A new match straight away, as the hub and the level choice start one.
    void startMatch(int playModel, int level = 1, int firstPlayer = 1, int fallModel = 1) {
        if (!app) launch();
        g_nPlayModel = playModel;
        g_nLevel = level;
        g_nFirstPlayer = firstPlayer;
        g_fallModel = fallModel;
        g_bFallModeNotice = true;
        g_bNewGame = true;
        engine::Director::getInstance()->replaceScene(PlayGobangScene::createScene());
        frame();
    }
    PlayUI* screen() const {
        auto* scene = dynamic_cast<PlayGobangScene*>(engine::Director::getInstance()->getRunningScene());
        return scene ? scene->getPlayUI() : nullptr;
    }
    // The centre of cell (x, y) on the screen.
    static engine::Vec2 cellPoint(int x, int y) { return {24.0f + 48 * x, 857.5f - 48 * y}; }
    void tapCell(int x, int y) {
        const engine::Vec2 p = cellPoint(x, y);
        tap(p.x, p.y);
    }
    static int cell(int x, int y) { return PlayUI::m_iPositionPiece[x][y]; }
    int stones() const { return screen() ? screen()->getCurCount() : -1; }
    // Frames until the computer has answered (its think thread done and the
    // 500 ms gate passed), at most `seconds`.
    void waitForStones(int count, double seconds = 3.0) {
        for (double t = 0; t < seconds && stones() < count; t += 1.0 / 60) {
            engine::waitForWorkerThreads(10);
            frame();
        }
    }
};

}  // namespace screentest
