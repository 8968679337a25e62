/*
 * Holds the room list and tells friend rooms from public ones by their type. The count and
 * getPublicRoomInfo() pass over friend rooms, while getRoomInfo() indexes the whole list, so the
 * two kinds of index must not be mixed.
 */
#include "lobby/SaveRoomListModule.h"

namespace {

bool isPublic(const protocol::room_info& room) {
    return room.roomType != protocol::room_info::kFriendRoomType;
}

}  // namespace

SaveRoomListModule* SaveRoomListModule::getInstance() {
    static SaveRoomListModule instance;
    return &instance;
}

void SaveRoomListModule::setRoomList(std::span<const protocol::room_info> rooms) {
    rooms_.replace(rooms);
}

void SaveRoomListModule::addRoom(const protocol::room_info& room) {
    rooms_.put(room);
}

const protocol::room_info* SaveRoomListModule::findRoom(int32_t roomId) const {
    return rooms_.find(roomId);
}

// With two public rooms and one friend room this gives 2.
int SaveRoomListModule::getRoomCount() const {
    return static_cast<int>(rooms_.countIf(isPublic));
}

const protocol::room_info* SaveRoomListModule::getRoomInfo(int index) const {
    return rooms_.at(index);
}

const protocol::room_info* SaveRoomListModule::getPublicRoomInfo(int index) const {
    return rooms_.nthIf(index, isPublic);
}

// Gives -1 when the list has no friend room.
int32_t SaveRoomListModule::getFriendRoomID() const {
    const protocol::room_info* room =
        rooms_.findIf([](const protocol::room_info& r) { return !isPublic(r); });
    return room ? room->roomId : -1;
}
