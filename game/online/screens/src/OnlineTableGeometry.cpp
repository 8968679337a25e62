/*
 * Stateless calculations for the online table: board points to screen positions and back, clock
 * text and ring share from the seconds left, and rounds from the stones.
 */
#include "online/OnlineTableGeometry.h"

#include <cmath>
#include <cstdio>

namespace FivaraOnline {

engine::Vec2 pointPosition(engine::Vec2 centre, int x, int y) {
    // Point (7, 7) falls on the centre; (8, 6) is one spacing higher in x and one lower in y.
    return {centre.x - (7 - x) * kPointSpacing, centre.y - (7 - y) * kPointSpacing};
}

std::optional<BoardPoint> pointAt(engine::Vec2 centre, engine::Vec2 touch) {
    for (int x = 0; x < kBoardLines; ++x) {
        for (int y = 0; y < kBoardLines; ++y) {
            const engine::Vec2 p = pointPosition(centre, x, y);
            if (std::fabs(touch.x - p.x) <= kHitHalfWidth &&
                std::fabs(touch.y - p.y) <= kHitHalfWidth) {
                return BoardPoint{x, y};
            }
        }
    }
    return std::nullopt;
}

std::string clockText(int remaining) {
    if (remaining < 0) remaining = 0;
    char text[16];
    // 75 seconds give 01:15; minutes wrap at 100, which keeps them at two digits.
    std::snprintf(text, sizeof text, "%02d:%02d", remaining / 60 % 100, remaining % 60);
    return text;
}

float ringPercent(int remaining, int turnSeconds) {
    if (turnSeconds <= 0 || remaining <= 0) return 0.0f;
    if (remaining >= turnSeconds) return 100.0f;
    return 100.0f * static_cast<float>(remaining) / static_cast<float>(turnSeconds);
}

int roundsOf(const std::array<std::array<int, kBoardLines>, kBoardLines>& board) {
    int stones = 0;
    for (const auto& column : board)
        for (int point : column) stones += point != 0;
    // Rounds up: one or two stones are round 1, three are round 2.
    return (stones + 1) / 2;
}

}  // namespace FivaraOnline
