/*
 * Fills the shared shape table part by part: each builder takes the next free index and returns
 * the one after its last record. The ready flag is set after the last part.
 */
#include "PatternTable.h"

#include <atomic>
#include <cassert>

#include "ai/PatternGuard.h"

int Row[kRecordCount][kRecordInts];

namespace {
std::atomic<bool> g_tableReady{false};
}

void dat(int index, int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9,
         int v10, int v11, int v12, int v13, int v14, int v15, int v16, int v17, int v18, int v19,
         int v20) {
    assert(index >= 0 && index < kRecordCount);
    const int values[21] = {v0,  v1,  v2,  v3,  v4,  v5,  v6,  v7,  v8,  v9, v10,
                            v11, v12, v13, v14, v15, v16, v17, v18, v19, v20};
    // The line number arrives as v20 and lands in slot kLineSlot; slots 21 to 23 are not written.
    for (int i = 0; i < 21; ++i) Row[index][i] = values[i];
}

PatternCell RecordStep(int index, int x, int y, int k) {
    const int line = RecordLine(index);
    return {x + k * kDirDx[line], y + k * kDirDy[line]};
}

void PatternBuildTable() {
    int index = 0;
    index = initdat1(index);
    index = initdat2(index);
    index = initdat3(index);
    index = initdat4(index);
    // Searches address the parts by these constants, so adding a shape to a list means changing
    // them too.
    assert(index == kScoringEnd);
    index = initdat5(index);
    assert(index == kMoveEnd);
    index = initdatAdd(index);
    assert(index == kRecordCount);
    (void)index;
    // Pairs with the acquire load in PatternTableReady, so a thread that sees true also sees the
    // rows written before it.
    g_tableReady.store(true, std::memory_order_release);
}

void initdat() {
    PatternThinkGuard guard;
    PatternBuildTable();
}

bool PatternTableReady() {
    return g_tableReady.load(std::memory_order_acquire);
}
