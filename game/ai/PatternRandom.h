#pragma once
// The engine's only source of chance: the processor time used so far, modulo
// n. Tools and tests swap it for a source of their own (a fixed 0 makes
// answers repeat run to run).

int Random(int n);

// A replacement source: returns a value in 0..n-1. nullptr restores the
// processor-time source.
using PatternRandomSource = int (*)(int n);
void PatternSetRandomSource(PatternRandomSource source);

// Shorthand for the fixed-0 source (`--fixed-random`).
void PatternSetFixedRandom(bool fixed);
