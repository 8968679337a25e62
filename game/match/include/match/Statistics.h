#pragma once
// Play statistics reported to the platform's analytics: match starts and
// ends, custom events, and play time. Play-time measurements nest (a match
// screen, the game going to the background and back): only the outermost
// start and stop send a "playtime" event.
//
// Main thread only.

#include <string>

// Event "starttimes" with the name.
void Stat_GameStartTimes(const std::string& name);
// Event "overtimes" with the name.
void Stat_GameOverTimes(const std::string& name);
// The event with the value; nothing when either is empty.
void Stat_GameCustom(const std::string& event, const std::string& value);
// Opens a play-time measurement.
void Stat_GameStartTime();
// Closes one; the outermost sends "playtime" with the name and its milliseconds.
void Stat_GameStopTime(const std::string& name);

// Tests: no measurement open, as at process start.
void Stat_ResetForTesting();
