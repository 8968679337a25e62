#pragma once
// Exact answers, under the superset rules, to "does Black, to move, win
// within two (three) moves whatever White does?", with no restriction to
// fours: a quiet first move (an open three, say) is tried too, and every
// White reply that could matter is tried against it.
//
// The proof that a quiet move fails does not try all of White's replies.
// An extra White stone never helps Black, so if Black cannot win in two
// even when White passes, the move fails. Otherwise White's only useful
// replies are a cell shared by every winning follow-up of Black (the move
// itself or one of the two five-points it would leave) or a White four;
// any other reply leaves one of those follow-ups standing.

#include "ThreatBoard.h"

bool winsWithinTwo(ThreatBoard& board);
bool winsWithinThree(ThreatBoard& board);
