#pragma once
// The online table's arithmetic: where a point of the board is drawn, which
// point a touch hits, and what the turn clocks show.

#include <array>
#include <optional>
#include <string>

#include "engine/Math.h"

namespace FivaraOnline {

inline constexpr int kBoardLines = 15;
inline constexpr float kPointSpacing = 47.5f;
inline constexpr float kHitHalfWidth = kPointSpacing / 2;

struct BoardPoint {
    int x = -1;
    int y = -1;
    bool operator==(const BoardPoint&) const = default;
};

// Point (x, y) relative to the board's centre point (cx, cy).
engine::Vec2 pointPosition(engine::Vec2 centre, int x, int y);
// The point a touch lies on (within half a spacing in both directions),
// none when it is off the grid or midway between points.
std::optional<BoardPoint> pointAt(engine::Vec2 centre, engine::Vec2 touch);

// "mm:ss" of the seconds left, whatever the turn's length.
std::string clockText(int remaining);
// The ring: the share of the turn still left, in per cent (0 to 100).
float ringPercent(int remaining, int turnSeconds);

// The stones on the board divided by 2, rounded up.
int roundsOf(const std::array<std::array<int, kBoardLines>, kBoardLines>& board);

}  // namespace FivaraOnline
