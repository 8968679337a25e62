/*
 * Gives the shared match settings their values at program start.
 */
#include "match/MatchGlobals.h"

int g_fallModel = 0;
bool g_bFallModeNotice = false;
bool g_bNewGame = true;
int g_levelPoints = 0;
bool g_bOperater1 = false;
bool g_bOperater2 = false;
bool g_bOperater3 = false;
