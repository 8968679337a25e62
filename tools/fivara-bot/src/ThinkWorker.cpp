/*
 * Carries a think from the event loop to one worker thread and back. submit() queues a job under
 * mutex_, run() takes the oldest, thinks with the mutex released so that submit() need not wait,
 * and posts the answer to io_.
 */
#include "ThinkWorker.h"

#include "ai/Think.h"
#include "board/BoardTypes.h"

namespace bot {

// thread_ is declared last, so the mutex, queue and flag that run() uses exist before the thread
// starts.
ThinkWorker::ThinkWorker(asio::io_context& io) : io_(io), thread_([this] { run(); }) {}

ThinkWorker::~ThinkWorker() {
    stop();
}

void ThinkWorker::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs dropped here never have their done called.
        jobs_.clear();
    }
    wake_.notify_all();
    // The joinable test lets the destructor call stop() again after an explicit stop().
    if (thread_.joinable()) thread_.join();
}

void ThinkWorker::submit(const TableBoard& board, int32_t ownStone, int level, Done done) {
    // The view is built on the caller's thread, so the worker never reads the caller's board.
    Job job{engineView(board, ownStone),
            board.lastX(),
            board.lastY(),
            level,
            board.empty(),
            std::move(done)};
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThinkWorker::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        ThinkAnswer answer;
        if (job.emptyBoard) {
            // The engines answer the last stone; on an empty board the centre.
            answer = ThinkAnswer{7, 7, true};
        } else {
            // The last stone is the other player's (Black in the engine's view).
            const int lastX = job.lastX < 0 ? 7 : job.lastX;
            const int lastY = job.lastY < 0 ? 7 : job.lastY;
            const ThinkResult r = runThink(job.level, lastX, lastY, kBlackCell, job.view.cells);
            answer = ThinkAnswer{r.column, r.row, r.bContinue};
        }
        asio::post(io_, [done = std::move(job.done), answer] { done(answer); });
    }
}

}  // namespace bot
