// Timers, per-frame updates and the frame loop.
#include <atomic>
#include <thread>

#include "EngineFixture.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/WorkerThreads.h"

using namespace engine;
using namespace enginetest;

namespace {

class SchedulerTimers : public EngineTest {
protected:
    // The node is put into the scene first, because the timers of a node outside it wait.
    RefPtr<Node> node() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(SchedulerTimers, IntervalRepeatDelayAndOnceFireTheRightNumberOfTimes) {
    auto n = node();
    int every = 0, repeated = 0, delayed = 0, once = 0;
    float delayedAt = -1;
    float clock = 0;
    n->schedule([&](float) { ++every; }, 0.1f, "every");
    // The third argument counts the firings after the first, so the timer ends after three.
    n->schedule([&](float) { ++repeated; }, 0.1f, 2, 0.0f, "repeat");  // 1 + 2 firings
    // Waits 0.5 s, fires, and fires once more 0.1 s later. The clock is noted at the first firing
    // only.
    n->schedule([&](float) { if (++delayed == 1) delayedAt = clock; }, 0.1f, 1, 0.5f, "delay");
    n->scheduleOnce([&](float) { ++once; }, 0.25f, "once");
    for (int i = 0; i < 60; ++i) {  // one second in frames of 1/60
        // Advanced before the frame, so a callback reads the time at the end of the frame it fires
        // in.
        clock += 1.0f / 60;
        frame();
    }
    // Sums of 1/60 do not hit multiples of 0.1 exactly, so one firing more or less is accepted.
    EXPECT_NEAR(every, 10, 1);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(delayed, 2);
    EXPECT_NEAR(delayedAt, 0.5f, 1.0f / 60 + 1e-4);
    EXPECT_EQ(once, 1);
    // A timer that has used up its firings also gives up its key, while the endless one keeps it.
    EXPECT_FALSE(n->isScheduled("once"));
    EXPECT_FALSE(n->isScheduled("repeat"));
    EXPECT_TRUE(n->isScheduled("every"));
}

TEST_F(SchedulerTimers, UnscheduleFromInsideACallbackStopsAtOnce) {
    auto n = node();
    int self = 0, other = 0;
    n->schedule([&](float) { ++other; }, 0.0f, "other");
    n->schedule(
        [&](float) {
            ++self;
            // The timer removes itself while its callback runs: this call finishes, and the four
            // frames that follow do not fire it again.
            n->unschedule("self");
            n->unschedule("other");  // later in this same frame: must not fire
        },
        0.0f, "self");
    frames(5);
    EXPECT_EQ(self, 1);
    // "other" was scheduled first, so it fired once in the first frame.
    EXPECT_EQ(other, 1);
}

TEST_F(SchedulerTimers, RescheduleFromInsideTheCallbackIsSafe) {
    auto n = node();
    int fired = 0;
    // The inner call reuses the key of the timer that is running, so that timer is replaced while
    // its function is still executing. Twelve frames make 0.2 s, which covers the first firing but
    // not the 0.5 s of the replacement, hence the check for at least one.
    n->schedule([&](float) { ++fired; n->schedule([&](float) { ++fired; }, 0.5f, "k"); }, 0.1f,
                "k");
    frames(12);
    EXPECT_GE(fired, 1);
}

TEST_F(SchedulerTimers, UpdatesRunByPriorityThenOrderOfScheduling) {
    std::vector<std::string> order;
    class Probe : public Node {
    public:
        // Keeps a reference to the caller's list, so that list has to outlive the updates.
        Probe(std::vector<std::string>& o, std::string n) : out(o), name(std::move(n)) {}
        void update(float) override { out.push_back(name); }
        std::vector<std::string>& out;
        std::string name;
    };
    auto a = makeRef<Probe>(order, "a"), b = makeRef<Probe>(order, "b"),
         c = makeRef<Probe>(order, "c");
    for (auto* p : {a.get(), b.get(), c.get()}) scene->addChild(p);
    // Lower numbers run first, so b leads with -1; a and c tie at 0 and follow the order of these
    // calls.
    a->scheduleUpdate(0);
    b->scheduleUpdate(-1);
    c->scheduleUpdate(0);
    frame();
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SchedulerTimers, TimersOfANodeOffTheSceneWaitAndAStoppedLoopRunsNothing) {
    auto offScene = Node::create();
    int fired = 0;
    offScene->schedule([&](float) { ++fired; }, 0.0f, "t");
    frames(3);
    EXPECT_EQ(fired, 0);
    scene->addChild(offScene);
    // An interval of 0 fires once per frame. The three frames spent off the scene are not made up
    // for.
    frames(3);
    EXPECT_EQ(fired, 3);

    director()->stopAnimation();
    frames(3);
    EXPECT_EQ(fired, 3);
    director()->startAnimation();
    // Four and not seven: the frames passed while the loop stood still are lost as well.
    frame();
    EXPECT_EQ(fired, 4);
}

TEST_F(SchedulerTimers, LongFrameCatchesUpOnEveryInterval) {
    auto n = node();
    int fired = 0;
    n->schedule([&](float) { ++fired; }, 0.1f, "t");
    // 0.35 s holds three whole intervals of 0.1 s, so one long frame fires the timer three times.
    frame(0.35f);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTimers, WorkFromAnotherThreadRunsOnTheMainThreadDuringAFrame) {
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> posted{false};
    bool ranOnMain = false;
    int runs = 0;
    startWorkerThread([&] {
        director()->getScheduler()->performFunctionInMainThread([&] {
            ranOnMain = std::this_thread::get_id() == mainId;
            ++runs;
        });
        posted = true;
    });
    // Waiting for the worker first means that the zero below shows posting alone runs nothing, not
    // that the thread was late. It also ends the worker's use of this test's locals.
    ASSERT_TRUE(waitForWorkerThreads(5));
    EXPECT_EQ(runs, 0);
    frame();
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(runs, 1);
    frame();
    // Posted work is taken off the queue when it runs, so a second frame does not repeat it.
    EXPECT_EQ(runs, 1);
}

}  // namespace
