#include "online/FivaraOnlinePlayScene.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "online/FivaraOnlinePlayFriendScene.h"
#include "online/GameCreator.h"

using namespace engine;

namespace FivaraOnline {

RefPtr<FivaraOnlinePlayScene> FivaraOnlinePlayScene::create() {
    auto scene = makeRef<FivaraOnlinePlayScene>();
    scene->init();
    return scene;
}

void FivaraOnlinePlayScene::registerTableScene() {
    GameCreator::getInstance()->setTableSceneFactory([](bool friendTable) {
        if (friendTable) return RefPtr<Scene>(FivaraOnlinePlayFriendScene::create());
        return RefPtr<Scene>(FivaraOnlinePlayScene::create());
    });
}

bool FivaraOnlinePlayScene::init() {
    CBaseScene::init();
    setName(kName);
    addChild(FivaraOnlinePlayLayer::create());
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void FivaraOnlinePlayScene::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    if (auto* table =
            dynamic_cast<FivaraOnlinePlayLayer*>(getChildByName(FivaraOnlinePlayLayer::kName))) {
        table->dealReturn();
    }
}

}  // namespace FivaraOnline
