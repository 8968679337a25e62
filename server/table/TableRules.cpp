/*
 * Stateless lookups turn a room's level into point changes and house playing strength, both
 * treating unlisted levels as level 1.
 */
#include "table/TableRules.h"

namespace server {

RoomPoints pointsForLevel(int32_t level) {
    switch (level) {
        case 2:
            // Positional: win, loss, draw, escape; keep escape at twice the loss, here -20 against
            // -10.
            return {20, -10, 0, -20};
        case 3:
            return {30, -15, 0, -30};
        default:
            return {10, -5, 0, -10};
    }
}

int houseLevelFor(int32_t level) {
    switch (level) {
        case 2:
            return 4;
        case 3:
            return 6;
        default:
            return 2;
    }
}

}  // namespace server
