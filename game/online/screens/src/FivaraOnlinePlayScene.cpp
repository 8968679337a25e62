/*
 * Wraps a table layer in a scene and passes outside events on to it. The factory registered with
 * GameCreator chooses between the friend table and the ordinary one, and initWithTable() takes the
 * name and layer as parameters and does the shared setup. After that the back key and the switches
 * to background and foreground go straight to the layer.
 */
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
    return initWithTable(kName, FivaraOnlinePlayLayer::create());
}

bool FivaraOnlinePlayScene::initWithTable(const char* name, RefPtr<FivaraOnlinePlayLayer> table) {
    CBaseScene::init();
    setName(name);
    // Kept as a direct way to the layer that addChild() attaches next; the event methods do
    // nothing while it is null.
    table_ = table.get();
    addChild(table);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          this);
    return true;
}

void FivaraOnlinePlayScene::onKeyReleased(KeyCode code, Event*) {
    if (code != KeyCode::Back && code != KeyCode::Backspace) return;
    if (table_) table_->dealReturn();
}

void FivaraOnlinePlayScene::EnterBackGround() {
    if (table_) table_->enterBackground();
}

void FivaraOnlinePlayScene::EnterForeGround() {
    if (table_) table_->enterForeground();
}

}  // namespace FivaraOnline
