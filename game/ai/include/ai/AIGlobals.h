#pragma once
// Process-wide state of the computer opponent.

#include <atomic>

// Cancel request for a running think: written on the main thread when the
// player leaves the match, read by the search on the think thread.
extern std::atomic<bool> g_bExitThread;
// Stones on the board when the current think started.
extern int Number;
