/*
 * Covers a screen while a request or a pairing is under way, animates two pictures and gives up
 * after a set number of ticks. show() puts the overlay on a parent under a fixed name, onEnter()
 * starts the clock, and tick() drives both the picture and the timeout. Pairing ends by asking the
 * callback for the reconnect dialog, a request by a network toast; in another mode the overlay
 * stays until it is dismissed.
 */
#include "lobby/FivaraLoadLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "text/GameText.h"

using namespace engine;

namespace {
constexpr const char* kPiece = "img_piece";
constexpr const char* kDots = "img_dot";
constexpr const char* kCaption = "img_caption";
constexpr int kPieceFrames = 6;
constexpr int kDotFrames = 7;

void loadPicture(Node* root, const char* name, const std::string& file) {
    if (auto* image = ui::Helper::seekWidgetByName<ui::ImageView>(root, name))
        image->loadTexture(file);
}
}  // namespace

RefPtr<FivaraLoadLayer> FivaraLoadLayer::createLayer(int mode) {
    auto layer = makeRef<FivaraLoadLayer>(mode);
    layer->init();
    return layer;
}

FivaraLoadLayer::FivaraLoadLayer(int mode) : LayerColor({0, 0, 0, 150}), mode_(mode) {}

bool FivaraLoadLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    root_ = lobby::addLayout(this, kLayout);
    loadPicture(root_, kCaption,
                mode_ == kPairing ? "fivaraOnline_loadLayer/img_pair.png"
                                  : "fivaraOnline_loadLayer/img_load.png");
    showFrame();
    lobby::swallowTouches(this);
    return true;
}

// An overlay already on the parent is removed first, so repeated calls do not stack. The parent
// owns the result, and must not be null here, though dismiss() accepts null.
FivaraLoadLayer* FivaraLoadLayer::show(Node* parent, int mode, LayerReturnCallback callback) {
    dismiss(parent);
    auto layer = createLayer(mode);
    layer->setCallbackFunc(std::move(callback));
    parent->addChild(layer, kZOrder, kName);
    return layer.get();
}

void FivaraLoadLayer::dismiss(Node* parent) {
    if (parent) parent->removeChildByName(kName);
}

void FivaraLoadLayer::onEnter() {
    LayerColor::onEnter();
    ticks_ = 0;
    frame_ = 1;
    showFrame();
    schedule([this](float dt) { tick(dt); }, kTickSeconds, "loadTick");
}

// One counter drives both pictures through their own remainders: frame 7 gives piece 7 % 6 + 1 = 2
// and dot 7 % 7 + 1 = 1.
void FivaraLoadLayer::showFrame() {
    loadPicture(
        root_, kPiece,
        "fivaraOnline_loadLayer/img_piece" + std::to_string(frame_ % kPieceFrames + 1) + ".png");
    loadPicture(
        root_, kDots,
        "fivaraOnline_loadLayer/img_dot" + std::to_string(frame_ % kDotFrames + 1) + ".png");
}

void FivaraLoadLayer::tick(float) {
    ++ticks_;
    frame_ = frame_ >= kFrameWrap ? 1 : frame_ + 1;
    showFrame();
    if (mode_ == kPairing && ticks_ >= kPairingTicks) {
        // Stopped before the callback, which still finds the overlay on its parent; the removal
        // comes after.
        unschedule("loadTick");
        RefGuard keep(this);  // the callback may replace the scene
        if (callback_) callback_(this, lobby::kShowReconnectDialog);
        removeFromParent();
    } else if (mode_ == kRequest && ticks_ >= kGiveUpTicks) {
        unschedule("loadTick");
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Network_Anomaly, 0));
        removeFromParent();
    }
}
