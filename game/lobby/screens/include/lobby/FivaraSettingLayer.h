#pragma once
// The online settings panel: sound on or off, how a stone is placed online
// (tap or drag), switching account, real-name verification.
//
// Main thread only.

#include "lobby/LobbyPanel.h"
#include "lobby/LobbyWidgets.h"

class FivaraSettingLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FivaraSettingLayer";
    static constexpr const char* kLayout = "FivaraSettingLayer.json";
    static constexpr const char* kSoundKey = "fivara_sound";
    static constexpr const char* kPlaceKey = "fivara_type";
    enum Mode { kFromLobby = 0, kFromGame = 1 };

    static engine::RefPtr<FivaraSettingLayer> create(int mode);
    explicit FivaraSettingLayer(int mode) : mode_(mode) {}
    bool init() override;
    void setCallbackFunc(LayerReturnCallback callback) { callback_ = std::move(callback); }

  private:
    void showSwitches();

    int mode_;
    LayerReturnCallback callback_;
};
