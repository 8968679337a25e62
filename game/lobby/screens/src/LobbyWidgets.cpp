/*
 * Small helpers with which the lobby screens load layouts and reach their widgets by name. A
 * screen adds its layout first and then passes the returned root to the other calls. A missing
 * widget does not stop the screen: onRelease logs it and returns null, while setText and setShown
 * return false.
 */
#include "lobby/LobbyWidgets.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "sound/SoundManager.h"

using namespace engine;

namespace lobby {

ui::Widget* addLayout(Node* layer, const std::string& file) {
    RefPtr<ui::Widget> root = ui::GUIReader::getInstance()->widgetFromJsonFile(file);
    layer->addChild(root);
    // The layer holds a reference after addChild, so the raw pointer stays good for as long as the
    // widget remains in the layer.
    return root.get();
}

ui::Widget* onRelease(Node* root, const std::string& name, ButtonHandler handler) {
    ui::Widget* w = ui::Helper::seekWidgetByName(root, name);
    if (!w) {
        logError("layout has no widget " + name);
        return nullptr;
    }
    // The sound plays on press and the handler runs on release. A touch that is cancelled runs no
    // handler.
    w->addTouchEventListener([handler = std::move(handler)](Ref*, ui::TouchEventType type) {
        if (type == ui::TouchEventType::BEGAN) SoundManager::getInstance()->playEffectBtn1();
        if (type == ui::TouchEventType::ENDED) handler();
    });
    return w;
}

bool setText(Node* root, const std::string& name, const std::string& text) {
    ui::Widget* w = ui::Helper::seekWidgetByName(root, name);
    if (auto* label = dynamic_cast<ui::Text*>(w)) {
        label->setString(text);
        return true;
    }
    // The same name may belong to a label or an input field. A null w fails both casts and ends in
    // false.
    if (auto* field = dynamic_cast<ui::TextField*>(w)) {
        field->setString(text);
        return true;
    }
    return false;
}

bool setShown(Node* root, const std::string& name, bool shown) {
    ui::Widget* w = ui::Helper::seekWidgetByName(root, name);
    if (!w) return false;
    w->setVisible(shown);
    return true;
}

void swallowTouches(Node* layer) {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and swallowing then hides it from listeners further down.
    // The layer's own buttons are drawn above it and get the touch first, so they still work.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          layer);
}

Node* overlayParentOf(Node* screen) {
    return screen->getParent() ? screen->getParent() : screen;
}

}  // namespace lobby
