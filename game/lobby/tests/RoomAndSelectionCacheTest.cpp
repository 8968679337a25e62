// The lobby's room list, the session's choices, the store's prices and the
// friend table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lobby/AccountSwitch.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"

namespace {

// Covers two caches that work together: one holds the server's room list, the other holds the
// session's choices, store prices and friend table. The choice of a room is kept as an id and
// looked up in the shared room list when asked for, so tests of that link need both shared
// instances. The remaining tests build caches of their own and need no clean-up.
protocol::room_info room(int32_t roomId, int32_t type, int32_t people = 0) {
    protocol::room_info r;
    r.gameId = 3;
    r.roomId = roomId;
    r.roomType = type;
    r.people = people;
    return r;
}

// Three public rooms with the friend-table entry between them.
std::vector<protocol::room_info> lobbyRooms() {
    // Type 4 marks the friend room. It stands third, so an index into the whole list and one into
    // the public rooms differ from there on.
    return {room(11, 1), room(12, 2), room(40, 4), room(13, 3)};
}

class SharedCaches : public ::testing::Test {
  protected:
    // Shared instances outlive a test, so they are emptied before and after each one. The room
    // list needs its own call because clearing the account data leaves it alone.
    void SetUp() override {
        SaveRoomListModule::getInstance()->clearRooms();
        clearOnlineAccountData();
    }
    void TearDown() override { SetUp(); }
};

TEST(RoomList, CountsPublicRoomsAndFindsTheFriendRoom) {
    SaveRoomListModule rooms;
    EXPECT_EQ(rooms.getFriendRoomID(), -1);
    EXPECT_EQ(rooms.getRoomInfo(0), nullptr);

    rooms.setRoomList(lobbyRooms());
    // Four records are stored, but the friend room is not counted.
    EXPECT_EQ(rooms.getRoomCount(), 3);
    EXPECT_EQ(rooms.getFriendRoomID(), 40);
    EXPECT_EQ(rooms.getRoomInfo(2)->roomId, 40);  // the whole list, in the server's order
    EXPECT_EQ(rooms.getRoomInfo(4), nullptr);     // index equal to the length
    EXPECT_EQ(rooms.getRoomInfo(-1), nullptr);
    // Public rooms alone, for the lobby's three panels.
    EXPECT_EQ(rooms.getPublicRoomInfo(0)->roomId, 11);
    // Public index 2 passes over the friend room and gives 13, where the same index in the whole
    // list gives 40.
    EXPECT_EQ(rooms.getPublicRoomInfo(2)->roomId, 13);
    EXPECT_EQ(rooms.getPublicRoomInfo(3), nullptr);
    EXPECT_EQ(rooms.findRoom(12)->roomType, 2);
    EXPECT_EQ(rooms.findRoom(99), nullptr);

    // No room of type 4 is left, so the friend room's id must go back to -1 and not keep the old
    // 40.
    rooms.setRoomList(std::vector{room(11, 1), room(12, 2)});
    EXPECT_EQ(rooms.getFriendRoomID(), -1);
}

TEST(RoomList, ANewListReplacesTheOldOneWhileAddRoomOverwritesByKey) {
    SaveRoomListModule rooms;
    rooms.setRoomList(lobbyRooms());
    // Asking again (after a reconnect) must not double the rooms, and a room
    // the server dropped must go.
    rooms.setRoomList(std::vector{room(12, 2, 5), room(11, 1, 8)});
    ASSERT_NE(rooms.getRoomInfo(1), nullptr);
    // The order is that of the new list, although room 11 came first in the old one.
    EXPECT_EQ(rooms.getRoomInfo(0)->roomId, 12);
    EXPECT_EQ(rooms.getRoomInfo(1)->people, 8);
    EXPECT_EQ(rooms.getRoomInfo(2), nullptr);
    EXPECT_EQ(rooms.findRoom(13), nullptr);

    // A list repeating a room keeps one record, with the later values.
    rooms.setRoomList(std::vector{room(11, 1, 1), room(11, 1, 2)});
    EXPECT_EQ(rooms.getRoomCount(), 1);
    EXPECT_EQ(rooms.findRoom(11)->people, 2);

    // The pointer is kept to show that overwriting room 11 and then appending room 14 leaves its
    // record at the same address; callers may hold such pointers.
    const protocol::room_info* eleven = rooms.findRoom(11);
    rooms.addRoom(room(11, 1, 30));
    rooms.addRoom(room(14, 1));
    EXPECT_EQ(rooms.findRoom(11), eleven);
    EXPECT_EQ(eleven->people, 30);
    // The list held one record before, so the new room lands at index 1.
    EXPECT_EQ(rooms.getRoomInfo(1)->roomId, 14);
}

TEST(SelectGame, StartsWithNothingChosen) {
    SaveSelectGameModule select;
    EXPECT_EQ(select.getCurrentGame(), -1);
    EXPECT_EQ(select.getCurrentRoomId(), -1);
    EXPECT_EQ(select.getCurrentRoom(), nullptr);
    EXPECT_EQ(select.getFriendRoomInfo(), nullptr);
    EXPECT_FALSE(select.hasStorePrice());
    select.setCurrentGame(3);
    EXPECT_EQ(select.getCurrentGame(), 3);
}

TEST_F(SharedCaches, TheCurrentRoomIsTheRoomListsRecordOrNull) {
    SaveSelectGameModule* select = SaveSelectGameModule::getInstance();
    SaveRoomListModule::getInstance()->setRoomList(lobbyRooms());
    select->setCurrentRoom(12);
    ASSERT_NE(select->getCurrentRoom(), nullptr);
    EXPECT_EQ(select->getCurrentRoom()->roomType, 2);
    // An id the list does not know is still stored: the room reads as null while the id reads back
    // as 99.
    select->setCurrentRoom(99);
    EXPECT_EQ(select->getCurrentRoom(), nullptr);
    EXPECT_EQ(select->getCurrentRoomId(), 99);
}

TEST(SelectGame, StorePricesByPropWithTheirAbsentCases) {
    SaveSelectGameModule select;
    // Both start at 5, so the -1 below proves that the call wrote them.
    int32_t regular = 5;
    int32_t current = 5;
    select.getStorePrice(1025, regular, current);
    EXPECT_EQ(regular, -1);  // no list yet: both unknown
    EXPECT_EQ(current, -1);
    EXPECT_EQ(select.getStorePrice(1025), -1);
    EXPECT_FALSE(select.getStoreDiscount(1025));

    protocol::_request_store_price_result prices;
    // The three arrays run in parallel: one slot holds a prop's id, its current price and its
    // regular price.
    prices.propIds[0] = 1025;
    prices.currentPrices[0] = 80;
    prices.regularPrices[0] = 100;
    prices.propIds[1] = 1026;
    prices.currentPrices[1] = 100;
    prices.regularPrices[1] = 100;
    prices.currentPrices[2] = 1;  // an empty slot
    select.setStorePrice(prices);

    select.getStorePrice(1025, regular, current);
    EXPECT_EQ(regular, 100);
    EXPECT_EQ(current, 80);
    // A discount means a current price below the regular one: 80 against 100 here, while 1026
    // costs 100 either way.
    EXPECT_TRUE(select.getStoreDiscount(1025));
    EXPECT_EQ(select.getStorePrice(1026), 100);
    EXPECT_FALSE(select.getStoreDiscount(1026));
    // Once a list is there, an unknown prop leaves both outputs as they were, where without a list
    // they became -1. Prop 0 must not match the empty slot with its stray price of 1.
    for (int32_t absent : {1027, 0}) {
        regular = 7;
        current = 7;
        select.getStorePrice(absent, regular, current);
        EXPECT_EQ(regular, 7) << absent;
        EXPECT_EQ(current, 7) << absent;
        EXPECT_EQ(select.getStorePrice(absent), -1) << absent;
        EXPECT_FALSE(select.getStoreDiscount(absent)) << absent;
    }
}

TEST(SelectGame, TheFriendTableIsKeptWithItsTextBounded) {
    SaveSelectGameModule select;
    protocol::_friend_desk_rsp desk;
    desk.roomId = 40;
    desk.deskId = 2;
    desk.ownerId = 7;
    desk.text = "123456";
    select.setFriendRoomInfo(desk);
    ASSERT_NE(select.getFriendRoomInfo(), nullptr);
    EXPECT_EQ(*select.getFriendRoomInfo(), desk);

    desk.text = std::string(200, 'c');
    select.setFriendRoomInfo(desk);
    // The text field holds 143 bytes, so 57 of the 200 are cut off.
    EXPECT_EQ(select.getFriendRoomInfo()->text, std::string(143, 'c'));
}

TEST_F(SharedCaches, SwitchingAccountDropsTheRoomAndFriendTableButNotTheLobby) {
    SaveSelectGameModule* select = SaveSelectGameModule::getInstance();
    SaveRoomListModule::getInstance()->setRoomList(lobbyRooms());
    select->setCurrentGame(3);
    select->setCurrentRoom(12);
    // Default records are enough here, since only their presence is checked.
    select->setFriendRoomInfo(protocol::_friend_desk_rsp{});
    select->setStorePrice(protocol::_request_store_price_result{});

    clearOnlineAccountData();
    EXPECT_EQ(select->getCurrentRoomId(), -1);
    EXPECT_EQ(select->getCurrentRoom(), nullptr);
    EXPECT_EQ(select->getFriendRoomInfo(), nullptr);
    // The chosen game, the prices and the room list do not belong to an account and must survive
    // the switch.
    EXPECT_EQ(select->getCurrentGame(), 3);
    EXPECT_TRUE(select->hasStorePrice());
    EXPECT_EQ(SaveRoomListModule::getInstance()->getRoomCount(), 3);
}

}  // namespace
