#pragma once
// Process-wide state of the puzzle collections. Main thread only.

// The open collection by rank number: 9 primary, 10 middle, 11 high (the
// record of "herorank.dat" its results are counted under).
extern int g_nHeroRank;
// A puzzle match resumes its save (set by the continue button).
extern bool g_bGoonGame;
