#pragma once
// A cell chosen by an engine: first coordinate column x, second row y. Held
// as floats because the match screen takes it as a screen point; the engines
// store whole numbers in it.

struct AIPoint {
    float x = 0.0f;
    float y = 0.0f;
};

inline bool operator==(const AIPoint& a, const AIPoint& b) {
    return a.x == b.x && a.y == b.y;
}
