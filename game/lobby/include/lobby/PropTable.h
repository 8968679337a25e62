#pragma once
// Looking a prop up in the user's prop table (0x5006).

#include <cstdint>

#include "protocol/Store.h"

// The two values of a prop; false, with first and second left as they are,
// when the prop is not in the table (0, an empty slot, never is).
bool findPropValues(const protocol::_user_buy_info_get& props, int32_t propId, int32_t& first,
                    int32_t& second);
