#pragma once
// The lobby's rooms as the server listed them, in its order, keyed by room
// id. Rooms of type 4 are the friend-table entry; every other type is a
// public room. A returned pointer stays valid until the list changes.
//
// Main thread only.

#include <cstdint>
#include <span>

#include "lobby/KeyedRecords.h"
#include "protocol/Hall.h"

class SaveRoomListModule {
  public:
    static SaveRoomListModule* getInstance();
    SaveRoomListModule() = default;
    SaveRoomListModule(const SaveRoomListModule&) = delete;
    SaveRoomListModule& operator=(const SaveRoomListModule&) = delete;

    // A room list from the server replaces the held one: rooms it no longer
    // lists are gone.
    void setRoomList(std::span<const protocol::room_info> rooms);
    // Overwrites the room with the same id, or appends.
    void addRoom(const protocol::room_info& room);
    void clearRooms() { rooms_.clear(); }

    const protocol::room_info* findRoom(int32_t roomId) const;
    // The number of public rooms.
    int getRoomCount() const;
    // By position in the whole list; null out of it.
    const protocol::room_info* getRoomInfo(int index) const;
    // The index-th public room (from 0), skipping the friend-table entry;
    // null when there are fewer.
    const protocol::room_info* getPublicRoomInfo(int index) const;
    // The id of the first friend-table room, or -1.
    int32_t getFriendRoomID() const;

  private:
    KeyedRecords<protocol::room_info, &protocol::room_info::roomId> rooms_;
};
