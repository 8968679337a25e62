#pragma once
// The words a puzzle match shows in place of the level: which puzzle it is
// (collection and number) and what Black has to do. A file that numbers its
// solution (Black's moves and White's replies, 2N - 1 cells) sets a win in
// N moves; one without numbers names the puzzle only.

#include <cstddef>
#include <string>

// heroRank: the open collection (9, 10, 11); puzzleNumber from 1.
std::string puzzleCaption(int heroRank, int puzzleNumber, size_t numberedCells);
