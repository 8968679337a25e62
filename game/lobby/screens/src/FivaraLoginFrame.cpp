/*
 * Asks the user whether to reconnect after the network was lost. open() keeps one dialog on the
 * running scene; the OK button reports kReconnectNow to the callback, while cancel goes to the hub
 * without calling it.
 */
#include "lobby/FivaraLoginFrame.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "match/CFivaraGobangScene.h"
#include "text/GameText.h"

using namespace engine;

RefPtr<FivaraLoginFrame> FivaraLoginFrame::create() {
    auto dialog = makeRef<FivaraLoginFrame>();
    dialog->init();
    return dialog;
}

FivaraLoginFrame::FivaraLoginFrame() : LayerColor({0, 0, 0, 140}) {}

bool FivaraLoginFrame::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    ui::Widget* root = lobby::addLayout(this, kLayout);
    lobby::setText(root, "text_title", getStrByLanguage(IDX_LN_Network, 0));
    lobby::setText(root, "text_str", getStrByLanguage(IDX_LN_Reconnct_For_Network, 0));
    lobby::onRelease(root, "btn_ok", [this] { reconnect(); });
    lobby::onRelease(root, "btn_cancel", [this] { cancel(); });
    lobby::swallowTouches(this);
    return true;
}

bool FivaraLoginFrame::isShowing() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName(kName);
}

// When a dialog is already showing, it is returned with its old callback and the new one is
// dropped. Null means no scene is running.
FivaraLoginFrame* FivaraLoginFrame::open(LayerReturnCallback callback) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    if (auto* shown = dynamic_cast<FivaraLoginFrame*>(scene->getChildByName(kName))) return shown;
    auto dialog = create();
    dialog->setCallbackFunc(std::move(callback));
    scene->addChild(dialog, kZOrder, kName);
    return dialog.get();
}

// The removal comes before the callback, so a callback that calls open() again gets a new dialog
// and not this one. The guard keeps this object alive as the sender after its parent lets go.
void FivaraLoginFrame::reconnect() {
    RefGuard keep(this);
    LayerReturnCallback callback = callback_;
    removeFromParent();
    if (callback) callback(this, lobby::kReconnectNow);
}

void FivaraLoginFrame::cancel() {
    Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
}
