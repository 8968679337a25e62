#pragma once
// N bots on one event loop with one think worker; blocks until every bot has
// stopped, then hands back what each did.
#include <string>
#include <vector>

#include "BotOptions.h"
#include "BotResult.h"

namespace bot {

std::vector<BotResult> runSwarm(const BotOptions& options);

// Groups of bots (each group's `swarm` bots with its options) on one event
// loop and one think worker; the results in group order. The run's limits
// (time limit, end of a bounded run, warm-up, ramp) are the first group's.
// Chat bots are paired within their group: 0 with 1, 2 with 3, ...
std::vector<BotResult> runSwarms(const std::vector<BotOptions>& groups);

// The device id of bot `index`: the given one (with the index behind it in a
// swarm), or a new random one.
std::string deviceIdFor(const BotOptions& options, const std::string& runTag, int index);

// The run's result line: one bot's own line, or a swarm's totals with the
// move-to-echo median and 99th percentile.
std::string summarize(const std::vector<BotResult>& results);

// 0 when every bot played all its games, 1 when one failed.
int exitCode(const std::vector<BotResult>& results);

// The q-quantile (0 to 1) of the samples, 0 when there are none.
double quantileMicros(std::vector<uint32_t> samples, double q);

}  // namespace bot
