#pragma once
// The lobby's friend-table panel: create a table, or join one by its code,
// typed or pasted (at most 6 bytes, never half a character). While the code
// is empty its hint shows and the clear button hides. A refused join shows
// the failure notice for a moment; a refused create shows nothing.
//
// Main thread only.

#include <string>

#include "lobby/LobbyPanel.h"

class FivaraFriendRoomLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FivaraFriendRoomLayer";
    static constexpr const char* kLayout = "FivaraCreatefriendRoomLayer.json";
    static constexpr int kCodeBytes = 6;
    static constexpr float kNoticeFade = 0.5f;
    static constexpr float kNoticeHold = 2.0f;

    // Requests go out through lobby::services().
    static engine::RefPtr<FivaraFriendRoomLayer> createLayer();
    bool init() override;

    void pasteCode();
    void clearCode();
    void createRoom();
    void joinRoom();
    void enterRoomFailed();
    void createRoomFailed() {}
    void closeLayer() { close(); }
    std::string code() const;

  private:
    void updateHint(float dt);
};
