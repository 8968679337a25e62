// A think must not allocate: this binary counts every operator new while a
// think of each level runs over the position suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "PositionSuite.h"
#include "ai/Think.h"

namespace {
thread_local bool g_counting = false;
thread_local int g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(NoAllocation, ThinksOfEveryLevel) {
    const auto suite = loadDefaultPositionSuite();
    ASSERT_GE(suite.size(), 200u);
    g_allocations = 0;
    g_counting = true;
    std::vector<int> probe;
    probe.reserve(16);
    g_counting = false;
    ASSERT_EQ(g_allocations, 1) << "the counter sees allocations";
    for (int level = kMinAILevel; level <= kMaxAILevel; ++level) {
        if (!isLevelAvailable(level)) continue;
        for (size_t i = 0; i < suite.size(); i += 7) {
            SuitePosition copy = suite[i];
            const SuiteLastStone last = suiteLastStone(copy);
            g_allocations = 0;
            g_counting = true;
            runThink(level, last.column, last.row, last.colour, copy.board);
            g_counting = false;
            EXPECT_EQ(g_allocations, 0) << "level " << level << ", position " << i;
        }
    }
}

}  // namespace
