#pragma once
// The loading overlay: covers the screen while a request is outstanding,
// turning a stone and a row of dots every 0.2 s. Mode 0 gives up after 6 s
// with the network message, mode 2 (waiting for a partner) calls back with
// action 2 after 20 s, mode 1 waits for ever. Whoever receives the awaited
// answer removes it (dismiss).
//
// Main thread only.

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "lobby/LobbyWidgets.h"

class FivaraLoadLayer : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FivaraLoadLayer";
    static constexpr const char* kLayout = "FivaraLoadLayer.json";
    static constexpr int kZOrder = 9999;
    static constexpr float kTickSeconds = 0.2f;
    static constexpr int kGiveUpTicks = 30;    // mode 0: 6 s
    static constexpr int kPairingTicks = 100;  // mode 2: 20 s
    static constexpr int kFrameWrap = 36000;

    enum Mode { kRequest = 0, kWaitForEver = 1, kPairing = 2 };

    static engine::RefPtr<FivaraLoadLayer> createLayer(int mode);
    explicit FivaraLoadLayer(int mode);
    bool init() override;
    void setCallbackFunc(LayerReturnCallback callback) { callback_ = std::move(callback); }

    // Replaces any overlay on parent by a new one of this mode.
    static FivaraLoadLayer* show(engine::Node* parent, int mode, LayerReturnCallback callback = {});
    static void dismiss(engine::Node* parent);

    void onEnter() override;
    int getMode() const { return mode_; }
    int getTicks() const { return ticks_; }
    int getFrame() const { return frame_; }

  private:
    void tick(float dt);
    void showFrame();

    int mode_;
    int ticks_ = 0;
    int frame_ = 1;
    LayerReturnCallback callback_;
    engine::ui::Widget* root_ = nullptr;
};
