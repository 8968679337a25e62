#pragma once
// The table's message handler: sorts the table's messages from everything
// else and keeps the user's seat. What the messages mean for the game is
// left to the game's own logic (FivaraOnline::FivaraOnlineLogic), which
// overrides the operations below; here they do nothing, except that a
// re-login reply is kept.
//
// A seat is only ever 0 or 1: my seat stays -1 until a pairing that holds
// the user's own record, and a pairing without it (or one that cannot be
// read) is ignored as a whole.
//
// Main thread only.

#include <cstdint>

#include "online/BaseLogic.h"
#include "protocol/Table.h"

class GameLogic : public BaseLogic {
  public:
    GameLogic() = default;

    int getMySeat() const { return mySeat_; }

    void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) override;
    void callUserReLogin() override {}

    // 0xA003 (kept as the login reply), 0xA005, 0xA006.
    virtual void dealReloginResult(protocol::message_head* head, const uint8_t* body, int length);
    // Every table message not sorted out here.
    virtual void dealGameMessage(protocol::message_head* head, const uint8_t* body, int length) {
        ignore(head, body, length);
    }
    // 0x4013: the table's state, as the body stands.
    virtual void dealGameStation(const uint8_t* body, int size) { ignore(nullptr, body, size); }
    // 0x4010 done, at a public table / at a friend table (room type 4).
    virtual void dealPairSuccess() {}
    virtual void dealPairSuccess_1() {}
    // 0x4011 / 0x4012.
    virtual void dealPlayerCut(protocol::player_cut* cut) { (void)cut; }
    virtual void dealPlayerRecome(protocol::player_cut* cut) { (void)cut; }
    // 0xB105: the server took the user off the table.
    virtual void dealPlayerUp() {}
    // 0xC004 at the table.
    virtual void reComeGame(protocol::message_head* head, const uint8_t* body, int length) {
        ignore(head, body, length);
    }

  protected:
    void setMySeat(int seat) { mySeat_ = seat; }
    // True when the user id is the logged-in user's.
    static bool isMe(uint32_t userId);

  private:
    void onPairDone(const uint8_t* body, size_t size);
    void onCurrencyPush(const uint8_t* body, size_t size);
    static void ignore(const void*, const void*, int) {}

    int mySeat_ = -1;
};
