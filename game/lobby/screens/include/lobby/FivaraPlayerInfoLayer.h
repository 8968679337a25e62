#pragma once
// A player's information panel. For the user (createLayer1): id, nickname,
// title, the records of this game and a nickname editor. For an opponent
// met at a table (createLayer): the same record from the seat, and buttons
// to ask for friendship, to remove a friend (after a confirmation) and to
// chat.
//
// Main thread only.

#include "lobby/LobbyPanel.h"
#include "protocol/Table.h"

class FivaraPlayerInfoLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FivaraPlayerInfoLayer";
    static constexpr const char* kLayout = "FivaraPlayerInfoLayer.json";
    static constexpr int kNicknameBytes = 15;
    static constexpr int kThisGame = 3;

    static engine::RefPtr<FivaraPlayerInfoLayer> createLayer1();
    static engine::RefPtr<FivaraPlayerInfoLayer> createLayer(int seat,
                                                             const protocol::player_info* player);
    bool init() override;

    void getGamesInfo(bool ok);
    void changeNickNameResult(bool ok);
    bool isOwn() const { return own_; }

  private:
    void initOwn();
    void initOpponent();
    void showRecord(int64_t points, int wins, int losses, int draws, int escapes);
    void submitNickname();

    bool own_ = true;
    int seat_ = -1;
    protocol::player_info player_;
};
