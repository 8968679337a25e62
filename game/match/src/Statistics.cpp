/*
 * Sends usage events and play time through the platform bridge. Starts and stops may nest: the
 * file-level counter and tick time only the outermost pair, so two starts and two stops send one
 * duration, under the name given to the last stop.
 */
#include "match/Statistics.h"

#include <cstdint>

#include "bridge/PlatformBridge.h"
#include "engine/Clock.h"

namespace {
int g_nStatNesting = 0;      // open play-time measurements
int64_t g_nStatStartMs = 0;  // tick of the outermost start; 0 when none
}  // namespace

void Stat_GameStartTimes(const std::string& name) {
    tavrin::common::onEvent("starttimes", name);
}

void Stat_GameOverTimes(const std::string& name) {
    tavrin::common::onEvent("overtimes", name);
}

void Stat_GameCustom(const std::string& event, const std::string& value) {
    if (event.empty() || value.empty()) return;
    tavrin::common::onEvent(event, value);
}

void Stat_GameStartTime() {
    if (g_nStatNesting == 0) g_nStatStartMs = engine::Clock::instance().nowMs();
    ++g_nStatNesting;
}

void Stat_GameStopTime(const std::string& name) {
    // Keeps a stop without a start from taking the count to -1, where the next start would not
    // record its tick.
    if (g_nStatNesting > 0) --g_nStatNesting;
    if (g_nStatNesting != 0 || g_nStatStartMs <= 0) return;
    tavrin::common::onEventDuration("playtime", name,
                                    engine::Clock::instance().nowMs() - g_nStatStartMs);
    g_nStatStartMs = 0;
}

void Stat_ResetForTesting() {
    g_nStatNesting = 0;
    g_nStatStartMs = 0;
}
