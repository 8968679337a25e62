#pragma once
// A running local match: start it in a mode, touch its cells, read its board.

#include <string>

#include "ScreenFixture.h"
#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/MatchGlobals.h"
#include "match/PlayGobangScene.h"
#include "match/PlayUI.h"

namespace screentest {

class MatchTest : public ScreenTest {
protected:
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
