#pragma once
// The computer levels' thinks, off the event loop. The engines keep their
// working state process-wide and let one think run at a time, so every bot
// of a swarm queues here and one worker thread thinks for them in turn; the
// answer comes back as a handler on the bot's event loop.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <asio.hpp>

#include "TableBoard.h"

namespace bot {

struct ThinkAnswer {
    int32_t x = 0;
    int32_t y = 0;
    bool found = false;  // false: the engine saw no empty point
};

class ThinkWorker {
  public:
    using Done = std::function<void(ThinkAnswer)>;

    explicit ThinkWorker(asio::io_context& io);
    ~ThinkWorker();  // finishes the think under way, drops the rest, joins
    ThinkWorker(const ThinkWorker&) = delete;
    ThinkWorker& operator=(const ThinkWorker&) = delete;

    // Thinks for `ownStone` at `level` (1 to 7) on a copy of `board`; `done`
    // runs on the event loop.
    void submit(const TableBoard& board, int32_t ownStone, int level, Done done);
    void stop();

  private:
    struct Job {
        EngineBoard view;
        int32_t lastX;
        int32_t lastY;
        int level;
        bool emptyBoard;
        Done done;
    };
    void run();

    asio::io_context& io_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace bot
