/*
 * Sets up the start scene with its StartLayer and a keyboard listener that forwards released keys
 * to onKeyReleased. There the back key brings up the exit prompt and, if the first-start guide is
 * showing, also ends the guide.
 */
#include "app/CStartScene.h"

#include "app/NewLayer.h"
#include "app/StartLayer.h"
#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "match/CFivaraGobangScene.h"

engine::RefPtr<CStartScene> CStartScene::create() {
    auto scene = engine::makeRef<CStartScene>();
    scene->init();
    return scene;
}

bool CStartScene::init() {
    CBaseScene::init();
    setName("CStartScene");
    addChild(StartLayer::create());
    auto keys = engine::EventListenerKeyboard::create();
    // The lambda holds a bare pointer to the scene, so the listener must not be called after the
    // scene is gone.
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void CStartScene::onKeyReleased(engine::KeyCode code, engine::Event*) {
    if (code != engine::KeyCode::Back && code != engine::KeyCode::Backspace) return;
    tavrin::common::showExitGame();
    // With the guide open, its children are removed and the frame interval is set to 1/60 second
    // before the match scene takes over.
    if (auto* guide = getChildByName(NewLayer::kName)) {
        guide->removeAllChildren();
        engine::Director::getInstance()->setAnimationInterval(1.0 / 60);
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
    }
}
