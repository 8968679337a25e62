/*
 * Builds the scene around the hub layer and rebuilds it when a match ends, reopening the dialog
 * the player came from according to g_nPlayModel: the level choice for 0, the puzzle set-up for 2.
 */
#include "match/CFivaraGobangScene.h"

#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "match/FivaraGobang.h"
#include "match/SetUpLayer.h"

engine::RefPtr<CFivaraGobangScene> CFivaraGobangScene::create(bool openLevelChoice) {
    auto scene = engine::makeRef<CFivaraGobangScene>();
    scene->init(openLevelChoice);
    return scene;
}

bool CFivaraGobangScene::init(bool openLevelChoice) {
    CBaseScene::init();
    setName(kName);
    auto hub = FivaraGobang::create();
    hub_ = hub.get();
    addChild(hub);
    if (openLevelChoice) hub_->openLevelChoice();
    return true;
}

void returnToHubFromMatch() {
    auto scene = CFivaraGobangScene::create(g_nPlayModel == 0);
    if (g_nPlayModel == 2) {
        SetUpLayer* setUp = scene->getHub()->openSetUp();
        const int selection = setUp->getSelLevel();
        // The selection becomes a button tag: 2 gives 102, the middle collection.
        setUp->lockCheck(100 + selection, selection);
    }
    engine::Director::getInstance()->replaceScene(scene);
}
