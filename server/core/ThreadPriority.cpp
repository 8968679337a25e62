#include "core/ThreadPriority.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace server {
namespace {

// Enough for the ordinary scheduler to prefer the loop clearly (a weight of
// about a third of it), not so much that the helper starves under load.
constexpr int kNiceSteps = 5;

}  // namespace

void runBelowEventLoop() {
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) == 0 &&
        (policy == SCHED_FIFO || policy == SCHED_RR)) {
        // Any ordinary thread is below every real-time one.
        sched_param ordinary{};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &ordinary);
        return;
    }
    // On Linux niceness belongs to each thread.
    const id_t self = static_cast<id_t>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno != 0) return;
    setpriority(PRIO_PROCESS, self, std::min(19, nice + kNiceSteps));
}

void runJustBelowEventLoop() {
    int policy = 0;
    sched_param param{};
    if (pthread_getschedparam(pthread_self(), &policy, &param) != 0 ||
        (policy != SCHED_FIFO && policy != SCHED_RR))
        return;
    sched_param lower{};
    lower.sched_priority = param.sched_priority - 1;
    if (lower.sched_priority < sched_get_priority_min(policy)) {
        sched_param ordinary{};
        pthread_setschedparam(pthread_self(), SCHED_OTHER, &ordinary);
        return;
    }
    pthread_setschedparam(pthread_self(), policy, &lower);
}

}  // namespace server
