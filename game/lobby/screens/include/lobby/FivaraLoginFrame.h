#pragma once
// The reconnect dialog: the connection to the game server was lost. "Reconnect"
// calls back with action 0 and closes; "cancel" leaves for the mode hub. One
// at most is open: it lives on the running scene under its name.
//
// Main thread only.

#include "engine/Layer.h"
#include "lobby/LobbyWidgets.h"

class FivaraLoginFrame : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FivaraLoginFrameLayer";
    static constexpr const char* kLayout = "FivaraLoginFrameLayer.json";
    static constexpr int kZOrder = 999;

    static engine::RefPtr<FivaraLoginFrame> create();
    FivaraLoginFrame();
    bool init() override;
    void setCallbackFunc(LayerReturnCallback callback) { callback_ = std::move(callback); }

    // Opens the dialog on the running scene unless one is showing there;
    // returns the dialog showing afterwards (null without a running scene).
    static FivaraLoginFrame* open(LayerReturnCallback callback);
    static bool isShowing();

  private:
    void reconnect();
    void cancel();

    LayerReturnCallback callback_;
};
