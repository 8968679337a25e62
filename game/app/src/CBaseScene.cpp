/*
 * Builds plain base scenes and ignores released keys unless a subclass overrides the hook.
 */
#include "app/CBaseScene.h"

engine::RefPtr<CBaseScene> CBaseScene::create() {
    auto scene = engine::makeRef<CBaseScene>();
    scene->init();
    return scene;
}

bool CBaseScene::init() { return engine::Scene::init(); }

void CBaseScene::onKeyReleased(engine::KeyCode, engine::Event*) {}
