#pragma once
// The five-in-a-row table's logic: decodes the table's messages, checks
// every value against the board and the seats, and hands each to the match
// screen through its listener; builds the messages the screen sends. It
// knows no rules and draws nothing.
//
// The match screen makes one when it is built, as its listener, and keeps
// it for its own lifetime; the logic attaches itself to the connection at
// once, so the lobby's logic hears nothing more. A screen that goes clears
// the listener first.
//
// A message whose values are out of range (a seat other than 0 or 1, a
// point off the board, a stone other than the mover's, a negative time or
// count) is dropped whole and reaches no listener.
//
// Main thread only.

#include <cstdint>
#include <vector>

#include "online/FivaraOnlinePlaySceneCallBack.h"
#include "online/GameLogic.h"
#include "protocol/Body.h"
#include "protocol/Table.h"

namespace FivaraOnline {

class FivaraOnlineLogic : public GameLogic {
  public:
    // The setting that holds the board skin the user chose.
    static constexpr const char* kBoardSkinKey = "board_using";

    explicit FivaraOnlineLogic(FivaraOnlinePlaySceneCallBack* listener);
    ~FivaraOnlineLogic() override;

    void setPlaySceneCallBack(FivaraOnlinePlaySceneCallBack* listener) { listener_ = listener; }
    FivaraOnlinePlaySceneCallBack* getPlaySceneCallBack() const { return listener_; }

    // Sends cmd with the routing prefix (current room, own desk, user id)
    // before the body. Nothing without a login reply or while the user has
    // no record at this table; true when it went out.
    bool sendGameDate(unsigned int cmd, const void* body, int len);
    template <class T>
    bool sendTableBody(unsigned int cmd, const T& body) {
        const std::vector<uint8_t> bytes = protocol::encodeBody(body);
        return sendGameDate(cmd, bytes.data(), static_cast<int>(bytes.size()));
    }
    // 0xB002: ask to be paired in the current room. 0, with nothing sent,
    // without a current room or login reply, or when the user's points are
    // below the room's minimum (a minimum of 0 lets everyone in); else 1.
    int sendAgreeGame();
    // 0xB103: leave the table (current room, user id); false without a
    // login reply.
    bool sendUserUp();
    // 0x4050 at a friend table: ready or not, with the user's own seat; a
    // ready user first tells the table its board skin. 1 when sent; 0
    // while the user has no record at the table.
    int sendPrepared(bool ready);
    // 0xC007: where is the user? (after a re-login, or when the screen was
    // opened for a game the user is still in). False without a login reply.
    bool sendReComeGame();
    // The board skin of the last 0x4041 received; 0 when none (or the
    // player who sent it has left).
    int getPropUserInfo() const { return propUse_.boardSkin; }

    void callUserReLogin() override;
    void dealReloginResult(protocol::message_head* head, const uint8_t* body, int length) override;
    void dealGameMessage(protocol::message_head* head, const uint8_t* body, int length) override;
    void dealGameStation(const uint8_t* body, int size) override;
    void dealPairSuccess() override;
    void dealPairSuccess_1() override;
    void dealPlayerCut(protocol::player_cut* cut) override;
    void dealPlayerRecome(protocol::player_cut* cut) override;
    void dealPlayerUp() override;
    void reComeGame(protocol::message_head* head, const uint8_t* body, int length) override;

  private:
    // 0x4041 with the user's board skin, through sendGameDate.
    void sendPropUseInfo();
    // DownPicture fetches the avatar of a player who is not the user.
    static void fetchAvatar(const protocol::player_info& player);
    void onUserSit(const uint8_t* body, size_t size);
    void onOtherPlayers(const uint8_t* body, size_t size);
    void onUserUp(const uint8_t* body, size_t size);

    FivaraOnlinePlaySceneCallBack* listener_;
    protocol::PropUseInfo propUse_{};
};

}  // namespace FivaraOnline
