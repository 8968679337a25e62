#pragma once
// The words a puzzle match shows in place of the level: which puzzle it is
// (collection and number) and what Black has to do. A file that numbers its
// solution (Black's moves and White's replies, 1 to 2N - 1) sets a win in
// N moves; one without numbers names the puzzle only.

#include <string>

// heroRank: the open collection (9, 10, 11); puzzleNumber from 1;
// solutionLength: the highest number of the solution, 0 for none.
std::string puzzleCaption(int heroRank, int puzzleNumber, int solutionLength);
