/*
 * Maps a points total to a title and to the total where the next title begins. Both use one table
 * whose ranges include the lower bound and exclude the upper: 30 points fall in {30, 60}, index 2,
 * so the next mark is 60.
 */
#include "match/Titles.h"

#include "text/TextTables.h"

static_assert(kTitleRanges == kTitleCount);

const int32_t g_iPointTable[kTitleRanges][2] = {
    {-30, 10},    {10, 30},     {30, 60},     {60, 100},     {100, 150},     {150, 210},
    {210, 280},   {280, 400},   {400, 500},   {500, 650},    {650, 800},     {800, 1000},
    {1000, 2000}, {2000, 3000}, {3000, 5000}, {5000, 10000}, {10000, 20000}, {20000, 1000000}};

namespace {
constexpr int kTopPoints = 20000;
}

int chenghaoIndex(int points) {
    if (points < 0) return 0;
    if (points >= kTopPoints) return kTitleRanges - 1;
    for (int i = 0; i < kTitleRanges; ++i) {
        if (g_iPointTable[i][0] <= points && points < g_iPointTable[i][1]) return i;
    }
    return 0;
}

std::string getChenghao(int points) {
    initChengHao();  // reads the file once; tries again while it cannot be read
    return g_chenghao[chenghaoIndex(points)];
}

int getChenghaoTotalPoint(int points) {
    if (points < 0) return g_iPointTable[0][1];
    // The last title has no successor, so the caller gets 0 instead of the table's 1000000.
    if (points >= kTopPoints) return 0;
    return g_iPointTable[chenghaoIndex(points)][1];
}
