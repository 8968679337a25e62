/*
 * Counts a bot's recorded games by outcome and words its result line from those counts.
 */
#include "BotResult.h"

#include <algorithm>
#include <sstream>

namespace bot {

int BotResult::count(GameOutcome o) const {
    return static_cast<int>(std::count_if(games.begin(), games.end(),
                                          [o](const GameRecord& g) { return g.outcome == o; }));
}

// A failed bot gets only its error, even if it finished games before failing; those still stand in
// r.games, where a swarm's totals find them.
std::string describe(const BotResult& r) {
    std::ostringstream line;
    if (!r.ok) {
        line << "error: " << r.error;
        return line.str();
    }
    line << r.nickname << " (user " << r.userId << ") played " << r.games.size()
         << (r.games.size() == 1 ? " game" : " games") << " in room " << r.roomId << ": won "
         << r.count(GameOutcome::Won) << ", lost " << r.count(GameOutcome::Lost) << ", drawn "
         << r.count(GameOutcome::Drawn) << "; points " << r.points;
    return line.str();
}

}  // namespace bot
