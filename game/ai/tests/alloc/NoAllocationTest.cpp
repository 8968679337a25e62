// A think must not allocate: this binary counts every operator new while a
// think of each level runs over the position suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "PositionSuite.h"
#include "AllocationCounter.h"
#include "ai/Think.h"

using allocation_counter::allocations;
using allocation_counter::counting;

namespace {

TEST(NoAllocation, ThinksOfEveryLevel) {
    const auto suite = loadDefaultPositionSuite();
    ASSERT_GE(suite.size(), 200u);
    allocations = 0;
    counting = true;
    std::vector<int> probe;
    probe.reserve(16);
    counting = false;
    ASSERT_EQ(allocations, 1) << "the counter sees allocations";
    for (int level = kMinAILevel; level <= kMaxAILevel; ++level) {
        if (!isLevelAvailable(level)) continue;
        for (size_t i = 0; i < suite.size(); i += 7) {
            SuitePosition copy = suite[i];
            const SuiteLastStone last = suiteLastStone(copy);
            allocations = 0;
            counting = true;
            runThink(level, last.column, last.row, last.colour, copy.board);
            counting = false;
            EXPECT_EQ(allocations, 0) << "level " << level << ", position " << i;
        }
    }
}

}  // namespace
