/*
 * Finds a room or price rule by id in the constant tables; an unlisted id gives null, so callers
 * must test the result.
 */
#include "hall/HallRules.h"

namespace server {

const RoomRule* findRoom(int32_t roomId) {
    for (const RoomRule& r : kRooms)
        if (r.roomId == roomId) return &r;
    return nullptr;
}

const PriceRule* findPrice(int32_t propId) {
    for (const PriceRule& p : kPrices)
        if (p.propId == propId) return &p;
    return nullptr;
}

}  // namespace server
