/*
 * Sorts the messages that arrive at a table. Those about pairing, connection, login and currency
 * are handled here or in BaseLogic, and what is left goes to dealGameMessage for the particular
 * game. A pairing refills the shared player cache and sets the own seat before the game's own pair
 * handler runs, so that handler can rely on both.
 */
#include "online/GameLogic.h"

#include <span>
#include <vector>

#include "MessageBody.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/Hall.h"
#include "protocol/Store.h"
#include "protocol/Table.h"

namespace {
SaveUserInfoModule* user() {
    return SaveUserInfoModule::getInstance();
}
// The friend system's answers and pushes reach it at the table as in the
// lobby: a chat sent from the table needs its receipt.
bool friendSystemsAtTable(uint16_t cmd) {
    return protocol::isFriendCommand(cmd) && protocol::friendSystemAnswers(cmd);
}
}  // namespace

bool GameLogic::isMe(uint32_t userId) {
    const protocol::user_back* me = user()->getUserLogonResult();
    // With no stored logon result, no id counts as the user's own.
    return me && me->userId == userId;
}

void GameLogic::onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) {
    // A listener may close its screen, and with it this object, in its call.
    engine::RefGuard keep(this);
    const size_t size = bodySize(length);
    const uint16_t cmd = head->command;
    switch (cmd) {
        case protocol::kCmdLeftTable:
            dealPlayerUp();
            return;
        case protocol::kCmdPairDone:
            onPairDone(body, size);
            return;
        case protocol::kCmdPlayerCut:
        case protocol::kCmdPlayerReCome: {
            protocol::player_cut cut;
            if (!decodeMessageBody(body, size, cut)) return;
            if (cmd == protocol::kCmdPlayerCut)
                dealPlayerCut(&cut);
            else
                dealPlayerRecome(&cut);
            return;
        }
        case protocol::kCmdGameStation:
            // The length has already been through bodySize, so the game gets the body's size and
            // not the raw message length.
            dealGameStation(body, static_cast<int>(size));
            return;
        case protocol::kCmdCurrencyPush:
            onCurrencyPush(body, size);
            return;
        case protocol::kCmdLoginAccepted:
        case protocol::kCmdLoginRefused:
        case protocol::kCmdLoginRefused2:
            // Accepted and refused logins share one handler, which tells them apart by the
            // command.
            dealReloginResult(head, body, length);
            return;
        case protocol::kCmdCurrencyChangeDone:
        case protocol::kCmdCurrencyChangeRefused:
        case protocol::kCmdHeartbeat:
            BaseLogic::onSocketMessage(head, body, length);
            return;
        case protocol::kCmdUserState:
            reComeGame(head, body, length);
            return;
        default:
            if (friendSystemsAtTable(cmd))
                BaseLogic::onSocketMessage(head, body, length);
            else
                dealGameMessage(head, body, length);
            return;
    }
}

void GameLogic::dealReloginResult(protocol::message_head* head, const uint8_t* body, int length) {
    // A refusal leaves the stored user and the logged-in flag untouched.
    if (head->command == protocol::kCmdLoginAccepted) storeLoginReply(body, bodySize(length));
}

void GameLogic::onPairDone(const uint8_t* body, size_t size) {
    std::vector<protocol::player_info> players;
    // The decoder refuses the whole list when any record has a seat other
    // than 0 or 1.
    if (!protocol::decodeList(std::span(body, size), players)) return;
    // The decoder lets just seats 0 and 1 through, so -1 can stand for "not found".
    int seat = -1;
    for (const auto& p : players)
        if (isMe(p.userId)) seat = p.seat;
    // A table without the user is not the user's table.
    if (seat == -1) return;
    // The old players go once the new list is known to be readable and to include the user; until
    // then a bad message changes nothing.
    user()->clearPlayer();
    for (const auto& p : players) user()->addPlayerInfo(p);
    // Has to be set before the pair handlers below, which pass the seat to the scene and send it
    // with the skin.
    mySeat_ = seat;
    const protocol::room_info* room = SaveSelectGameModule::getInstance()->getCurrentRoom();
    if (room && room->roomType == protocol::room_info::kFriendRoomType)
        dealPairSuccess_1();
    else
        dealPairSuccess();
}

void GameLogic::onCurrencyPush(const uint8_t* body, size_t size) {
    protocol::CurrencyUpdate update;
    if (!decodeMessageBody(body, size, update)) return;
    // The new amounts are stored first, so giveBeans runs with the user's record up to date.
    user()->updatGoldAndDiamond(update.gold, update.secondCurrency, update.points);
    if (update.kind == protocol::CurrencyUpdate::kGiveBeansKind) giveBeans();
}
