/*
 * Gives lobby panels a common base: a dimmed layer of the visible size that holds one layout and
 * keeps touches from what lies beneath. Call initPanel before looking up widgets, because it sets
 * the root they are found under.
 */
#include "lobby/LobbyPanel.h"

#include "engine/Director.h"
#include "lobby/LobbyWidgets.h"

using namespace engine;

LobbyPanel::LobbyPanel() : LayerColor({0, 0, 0, 140}) {}

void LobbyPanel::initPanel(const std::string& name, const std::string& layout) {
    setName(name);
    setContentSize(Director::getInstance()->getVisibleSize());
    root_ = lobby::addLayout(this, layout);
    lobby::swallowTouches(this);
}

RefPtr<FivaraHelpLayer> FivaraHelpLayer::create() {
    auto panel = makeRef<FivaraHelpLayer>();
    panel->init();
    return panel;
}

bool FivaraHelpLayer::init() {
    initPanel(kName, kLayout);
    lobby::onRelease(root(), "btn_close", [this] { close(); });
    return true;
}
