#pragma once
// Rank titles of online points: the title a number of points earns, and the
// points at which the next title begins.
//
// Main thread only (the texts are filled from the language file on first use).

#include <cstdint>
#include <string>

inline constexpr int kTitleRanges = 18;
// Per title: the lowest points, and the first points above its range.
extern const int32_t g_iPointTable[kTitleRanges][2];

// The title text for the points ("" while the language file cannot be read).
std::string getChenghao(int points);
// The points at which the next title begins; 0 at the top.
int getChenghaoTotalPoint(int points);
// The title index (0 to 17) the points fall in.
int chenghaoIndex(int points);
