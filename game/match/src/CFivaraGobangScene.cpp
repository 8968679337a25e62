#include "match/CFivaraGobangScene.h"

#include "match/FivaraGobang.h"

engine::RefPtr<CFivaraGobangScene> CFivaraGobangScene::create(bool openLevelChoice) {
    auto scene = engine::makeRef<CFivaraGobangScene>();
    scene->init(openLevelChoice);
    return scene;
}

bool CFivaraGobangScene::init(bool /*openLevelChoice*/) {
    CBaseScene::init();
    setName("CFivaraGobangScene");
    addChild(FivaraGobang::create());
    return true;
}
