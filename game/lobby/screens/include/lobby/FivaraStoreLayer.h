#pragma once
// The board-skin store: six skins, each the prop 1024 + its number; a skin
// is owned when its days left (second prop value) are 1 or more, and skin 0
// is everyone's. "Use" makes the chosen owned skin the one in use; "buy"
// asks for a confirmation with the current price and sends the purchase.
//
// Main thread only.

#include "lobby/LobbyPanel.h"

class FivaraStoreLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FivaraStoreLayer";
    static constexpr const char* kLayout = "FivaraStoreLayer.json";
    static constexpr const char* kBoardUsingKey = "board_using";
    static constexpr int kSkins = 6;
    static constexpr int kDays = 3650;

    static engine::RefPtr<FivaraStoreLayer> create();
    bool init() override;

    // Puts the stored skin back to 0 when the props table has come and does
    // not hold it any more.
    static void dropUnownedSkin();
    static bool isOwned(int skin);

    void select(int skin);
    int getSelected() const { return selected_; }
    void setBuyResult(bool ok);
    void refreshGold();

  private:
    void refreshSkins();
    void askToBuy();
    void buy();
    void close();

    int selected_ = 0;
};
