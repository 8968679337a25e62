#pragma once
// The eight symmetries of the board (four rotations, each with or without a
// mirror) and a key that is the same for all eight images of a position.

#include <string>

#include "ThreatBoard.h"

constexpr int kSymmetries = 8;

// The image of `cell` under symmetry s (0 is the identity).
int transformCell(int cell, int s);

// The smallest board string among the eight images of `board`.
std::string canonicalKey(const ThreatBoard& board);
