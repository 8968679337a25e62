#pragma once
// The puzzle files as shipped: where they live, how a file becomes a start
// position and a main line again, the check of every collection, and the
// index that tells which game and move each puzzle came from.
//
// Files: DIR/<collection>/<n>.dat, n from 1. The numbered cells are the main
// line: Black's moves and White's replies alternately, then Black's five.

#include <string>
#include <vector>

#include "Generator.h"
#include "Settings.h"
#include "ThreatBoard.h"
#include "VcfSearch.h"

std::string puzzlePath(const std::string& dir, const std::string& collection, int number);

// Through the game's own parser: false with `why` unless the file loads
// whole (no fault) with a board of 15 columns.
bool loadPuzzleLine(const std::string& path, ThreatBoard& start, std::vector<int>& line,
                    std::string& why);

// Loads and proves every puzzle of every collection in `dir`: counts, win
// lengths within each collection's range, the four proofs, and no two
// positions alike under the symmetries. One line per problem found.
std::vector<std::string> checkCollections(const GeneratorSettings& settings, const std::string& dir,
                                          VcfSearch& vcf);

// One line per puzzle: "<collection> <n> game <g> ply <p> swapped <0|1> moves <m>".
bool writeIndex(const std::string& path, const std::vector<MadePuzzle>& puzzles);

struct IndexEntry {
    std::string collection;
    int number = 0;
    PuzzleSource source;
    int moves = 0;
};
bool readIndex(const std::string& path, std::vector<IndexEntry>& entries, std::string& error);
