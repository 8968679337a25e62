#pragma once
// The four proofs a shipped puzzle must pass, for its start position and its
// main line (Black, White, Black, ..., Black: Black's moves and White's
// replies alternately, ending with Black's five):
//
//  forced      the line wins by continuous fours: each Black move but the
//              last two leaves exactly one five-point, White's reply takes
//              it; the last but one leaves at least two, and whichever White
//              takes, a five Black may play remains; every five-point Black
//              threatens is an exact five Black may play, so White's replies
//              are forced with the forbidden rule on and off alike.
//  allowed     every Black move of the line passes the game's forbidden-move
//              test, and the winning line is exactly five (no overline).
//  whiteNoFour White has no five-point in the start position nor after any
//              move of the line.
//  noShorter   Black has no win by continuous fours in fewer moves (under
//              the superset rules, so neither with the rule on nor off), and
//              for lines of four moves or more no win of any kind within
//              three moves.

#include <string>
#include <vector>

#include "RuleProbe.h"
#include "ThreatBoard.h"
#include "VcfSearch.h"

struct PuzzleProof {
    bool forced = false;
    bool allowed = false;
    bool whiteNoFour = false;
    bool noShorter = false;
    // The first failure, for the log ("" when all hold).
    std::string failure;

    bool holds() const { return forced && allowed && whiteNoFour && noShorter; }
};

PuzzleProof provePuzzle(const ThreatBoard& start, const std::vector<int>& line, VcfSearch& vcf);

// A five-point that is an exact five Black may play on `board`.
bool isRealFivePoint(ThreatBoard& board, int cell, RuleProbe& probe);

// Black has just left the five-points `fives`: whichever of them White
// takes, another is a real five-point.
bool everyBlockLeavesRealFive(ThreatBoard& board, const CellList& fives, RuleProbe& probe);
