#pragma once
// Process-wide state of the local game. Main thread only, except that a think
// thread reads them while the main thread leaves them alone.

// The forbidden-move rule for Black (settings key "bhandcut", default off).
extern bool g_bHandCut;
// Computer strength 1 (weakest) to 7.
extern int g_nLevel;
// 0 against the computer, 1 two players on one device, 2 puzzle.
extern int g_nPlayModel;
// Against the computer: 1 the human plays Black, 0 the computer does.
extern int g_nFirstPlayer;
// Set by the five test for the result screen; cleared at the start of a match.
extern bool g_bOrdinaryPass;
extern bool g_bCanjuPass;
