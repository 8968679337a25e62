/*
 * Shares the think's cancel flag and stone count between engines.
 */
#include "ai/AIGlobals.h"

std::atomic<bool> g_bExitThread{false};
int Number = 0;
