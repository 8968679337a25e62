#pragma once
// Process-wide state of the local match screens. Main thread only.

// Placing mode: 0 drag (the default), any other value tap (settings "fivara_type").
extern int g_fallModel;
// The drag-mode notice is not to be shown again ("FallModeNotice").
extern bool g_bFallModeNotice;
// true: the next match screen starts a new match; false: it resumes the save.
extern bool g_bNewGame;
// Puzzle points ("LevelPoints").
extern int g_levelPoints;
// A match of the mode changed since it was loaded: against the computer,
// two players, puzzle ("operordinay", "operPlayers", "opercanju").
extern bool g_bOperater1;
extern bool g_bOperater2;
extern bool g_bOperater3;
