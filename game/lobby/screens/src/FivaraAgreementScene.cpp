/*
 * Shows the user agreement as a scene on top of the login screen. Both ways out, the return button
 * and the Back or Backspace key, pop the scene, so it must be opened with pushScene, as
 * FivaraLoginLayer does. Popping uncovers the same login layer, with its agreement tick as the
 * user left it.
 */
#include "lobby/FivaraAgreementScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "lobby/LobbyWidgets.h"
#include "match/BaseModelLayer.h"

using namespace engine;

RefPtr<FivaraAgreementScene> FivaraAgreementScene::create() {
    auto scene = makeRef<FivaraAgreementScene>();
    scene->init();
    return scene;
}

bool FivaraAgreementScene::init() {
    CBaseScene::init();
    setName(kName);
    auto layer = Layer::create();
    addChild(layer);
    ui::Widget* root = lobby::addLayout(layer, kLayout);
    addScreenBackground(layer, "fivaraOnline_loginLayer/img_bg.png");
    lobby::onRelease(root, "btn_return", [] { Director::getInstance()->popScene(); });
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void FivaraAgreementScene::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::Back || code == KeyCode::Backspace) Director::getInstance()->popScene();
}
