/*
 * Chooses house moves on a thread of its own, fed by a queue under a mutex. chooseHouseMove gives
 * the engine a board on which the house is White, then checks the answer against the job's own
 * board and falls back to an empty point. run takes one job at a time and posts the result to the
 * event loop.
 */
#include "table/HouseThinker.h"

#include "ai/Think.h"
#include "board/LineMeasure.h"
#include "core/ThreadPriority.h"

namespace server {

Point chooseHouseMove(const ThinkJob& job) {
    // The engines play White: a Black house player thinks on the board with
    // the colours exchanged.
    bool swap = job.houseCell == kBlackCell;
    unsigned char view[kBoardSize][kBoardSize];
    bool empty = true;
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y) {
            unsigned char c = job.cells[x][y];
            empty = empty && c == kEmptyCell;
            // 3 - c turns 1 into 2 and 2 into 1; empty cells stay as they are.
            view[x][y] = swap && c != kEmptyCell ? static_cast<unsigned char>(3 - c) : c;
        }
    if (empty || !PtInBroad(job.last.x, job.last.y)) {
        for (int d = 0; d < kBoardSize; ++d)  // the centre, or the nearest empty point to it
            for (int x = 7 - d; x <= 7 + d; ++x)
                for (int y = 7 - d; y <= 7 + d; ++y)
                    if (PtInBroad(x, y) && job.cells[x][y] == kEmptyCell) return {x, y};
        return {};
    }
    int level = isLevelAvailable(job.level) ? job.level : kMinAILevel;
    ThinkResult r = runThink(level, job.last.x, job.last.y, kBlackCell, view);
    if (r.bContinue && PtInBroad(r.column, r.row) && job.cells[r.column][r.row] == kEmptyCell)
        return {r.column, r.row};
    // The engine gave no usable point: the first empty one is played, lowest x first, then lowest
    // y.
    for (int x = 0; x < kBoardSize; ++x)
        for (int y = 0; y < kBoardSize; ++y)
            if (job.cells[x][y] == kEmptyCell) return {x, y};
    return {};
}

// thread_ is the last member declared, so the mutex and the queue exist before run starts.
HouseThinker::HouseThinker(asio::io_context& loop) : loop_(loop), thread_([this] { run(); }) {}

HouseThinker::~HouseThinker() {
    stop();
}

void HouseThinker::think(const ThinkJob& job, std::function<void(Point)> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // After stop the job is dropped and `done` is not called.
        if (stopping_) return;
        jobs_.emplace_back(job, std::move(done));
    }
    wake_.notify_one();
}

void HouseThinker::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    // Waits for a think under way. The joinable test lets the destructor call stop again after an
    // earlier stop.
    if (thread_.joinable()) thread_.join();
}

void HouseThinker::run() {
    runBelowEventLoop();
    for (;;) {
        std::pair<ThinkJob, std::function<void(Point)>> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Thinks without the lock, so think can queue more jobs meanwhile.
        Point p = chooseHouseMove(job.first);
        asio::post(loop_, [done = std::move(job.second), p] { done(p); });
    }
}

}  // namespace server
