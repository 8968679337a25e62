/*
 * Looks up a prop's two values; for an absent prop the caller's variables keep what they held.
 */
#include "lobby/PropTable.h"

#include "PropSlots.h"

bool findPropValues(const protocol::_user_buy_info_get& props, int32_t propId, int32_t& first,
                    int32_t& second) {
    const int slot = lobby_detail::propSlot(props.propIds, propId);
    if (slot < 0) return false;
    first = props.firstValues[slot];
    second = props.secondValues[slot];
    return true;
}
