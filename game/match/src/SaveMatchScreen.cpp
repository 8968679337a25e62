// The match save between the save files and the running match screen.

#include "ai/PatternGuard.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "match/PlayGobangScene.h"
#include "match/PlayInfo.h"
#include "match/PlayUI.h"
#include "match/SaveFileManager.h"

void SaveFileManager::saveChessDataFile() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getTag() != PlayGobangScene::kSceneTag) return;
    const auto* screen = dynamic_cast<PlayUI*>(scene->getChildByTag(PlayGobangScene::kPlayUITag));
    if (screen) saveChessDataFile(*screen);
}

void SaveFileManager::saveChessDataFile(const PlayUI& screen) {
    // A finished match leaves no save: its result has been counted, and a
    // save of it would bring the end back at the next entry.
    if (screen.getGameOver()) return;
    _st_play_info info;
    {
        // A think puts trial stones on the board while it runs: the board
        // is read only between thinks.
        PatternThinkGuard noThinkOnTheBoard;
        screen.getPlayInfo(info);
    }
    saveMatchSnapshot(screen.getCanjuModelName(), info);
}

bool SaveFileManager::readChessDataFile(PlayUI* screen) {
    return restoreChessDataFile(screen) != MatchLoad::Missing;
}

SaveFileManager::MatchLoad SaveFileManager::restoreChessDataFile(PlayUI* screen) {
    _st_play_info info;
    const MatchLoad load = loadMatchSnapshot(screen->getCanjuModelName(), info);
    // A rejected save leaves the screen's fresh empty match as it is.
    if (load == MatchLoad::Applied) screen->setPlayInfo(info);
    return load;
}
