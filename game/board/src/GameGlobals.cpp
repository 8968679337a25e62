/*
 * Defines the game-wide settings and pass flags with their start values.
 */
#include "board/GameGlobals.h"

bool g_bHandCut = false;
int g_nLevel = 1;
int g_nPlayModel = 0;
int g_nFirstPlayer = 1;
bool g_bOrdinaryPass = false;
bool g_bCanjuPass = false;
