#pragma once
// The house players' thinks, off the event loop. The engines of game/ai
// share process-wide state (their think guard lets one run at a time), so
// one thread runs the thinks in the order asked; each answer is posted back
// to the event loop. Stopping drops the thinks not yet begun and joins.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include <asio.hpp>

#include "board/BoardTypes.h"
#include "table/Game.h"

namespace server {

struct ThinkJob {
    unsigned char cells[kBoardSize][kBoardSize] = {};  // the game's board, engine codes
    unsigned char houseCell = kWhiteCell;              // the house player's stones
    Point last;                                        // the opponent's last stone
    int level = 1;
};

class HouseThinker {
  public:
    explicit HouseThinker(asio::io_context& loop);
    ~HouseThinker();

    // Any thread. `done` runs on the event loop with the chosen point (off
    // the board when none is left).
    void think(const ThinkJob& job, std::function<void(Point)> done);
    void stop();

  private:
    void run();

    asio::io_context& loop_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<ThinkJob, std::function<void(Point)>>> jobs_;
    bool stopping_ = false;
    std::thread thread_;
};

// The house player's move on `job`'s board (the calling thread thinks).
Point chooseHouseMove(const ThinkJob& job);

}  // namespace server
