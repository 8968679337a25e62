// The match save between the save files and the running match screen.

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
    _st_play_info info;
    screen.getPlayInfo(info);
    saveMatchSnapshot(screen.getCanjuModelName(), info);
}

bool SaveFileManager::readChessDataFile(PlayUI* screen) {
    _st_play_info info;
    const MatchLoad load = loadMatchSnapshot(screen->getCanjuModelName(), info);
    if (load == MatchLoad::Missing) return false;
    // A rejected save leaves the screen's fresh empty match as it is.
    if (load == MatchLoad::Applied) screen->setPlayInfo(info);
    return true;
}
