#pragma once
// The prop and price tables share their layout: 64 slots of prop ids, where
// an id of 0 marks an empty slot, never a prop.

#include <array>
#include <cstdint>

#include "protocol/Store.h"

namespace lobby_detail {

// The slot holding the prop, or -1.
inline int propSlot(const std::array<uint32_t, protocol::kPropSlots>& ids, int32_t propId) {
    if (propId <= 0) return -1;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == static_cast<uint32_t>(propId)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace lobby_detail
