/*
 * Checks that a manual clock moves its running and wall readings only by the amount it is given,
 * and that work posted from worker threads waits in a queue until the main thread drains it.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "engine/Clock.h"
#include "engine/MainThread.h"
#include "engine/WorkerThreads.h"

namespace {

TEST(Clock, ManualModeStandsStillUntilAdvanced) {
    auto& clock = engine::Clock::instance();
    clock.setManual(true);
    const int64_t start = clock.nowMs();
    const int64_t wallStart = clock.wallMs();
    EXPECT_GT(start, 0);
    EXPECT_EQ(clock.nowMs(), start);
    clock.advance(0.5);
    EXPECT_EQ(clock.nowMs(), start + 500);
    EXPECT_EQ(clock.wallMs(), wallStart + 500);
    clock.setManual(false);
}

TEST(MainThread, WorkOfOtherThreadsRunsWhenDrainedInPostingOrder) {
    std::vector<int> seen;
    std::atomic<int> posted{0};
    for (int i = 0; i < 4; ++i) {
        engine::startWorkerThread([i, &seen, &posted] {
            engine::performFunctionInMainThread([i, &seen] { seen.push_back(i); });
            ++posted;
        });
        // Waiting inside the loop lets each worker post before the next one starts, which is what
        // makes the order 0, 1, 2, 3 certain.
        ASSERT_TRUE(engine::waitForWorkerThreads(5.0));
    }
    EXPECT_EQ(engine::activeWorkerThreads(), 0);
    EXPECT_TRUE(seen.empty());  // nothing runs before the main thread drains
    engine::drainMainThreadQueue();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
