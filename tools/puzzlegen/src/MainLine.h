#pragma once
// The main line of a puzzle: a win by continuous fours of an exact length
// that meets the demands of the proofs on the line itself (forced with the
// rule on and off, every Black move allowed, White never with a four).

#include <cstdint>
#include <functional>
#include <vector>

#include "ThreatBoard.h"
#include "VcfSearch.h"

// Picks White's block when Black's last four (at `lastBlack`) leaves several
// five-points; the board has White to move. An answer that is not one of
// the five-points is replaced by the first of them.
using WhiteBlockChoice = std::function<int(ThreatBoard& board, int lastBlack)>;

// Black's moves and White's replies alternately, ending with Black's five;
// empty when no line of exactly `blackMoves` moves is found within `budget`
// tried Black moves. Fours are tried in cell order, so the answer is the
// same on every run.
std::vector<int> findMainLine(const ThreatBoard& start, int blackMoves, VcfSearch& vcf,
                              const WhiteBlockChoice& choose, int64_t budget);
