#pragma once
// From settings to puzzles: plays the games, notes in each game the first
// position of each win length, then fills the collections (hardest first,
// at most one puzzle per game, no two alike under the board's symmetries)
// with positions whose main line passes every proof and whose White replies
// are the ones the computer's level gives.
//
// A position is taken as the side to move sees it: when White is to move in
// the game, the colours are exchanged so that the winning side is Black.
// Nothing else about the position is changed.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "Settings.h"
#include "ThreatBoard.h"
#include "VcfSearch.h"

struct PuzzleSource {
    int game = 0;
    int ply = 0;  // moves played in the game before the position
    bool swapped = false;
};

struct MadePuzzle {
    std::string collection;
    int number = 0;  // 1-based, the file name
    PuzzleSource source;
    ThreatBoard start;
    std::vector<int> line;  // Black, White, ..., Black

    int blackMoves() const { return static_cast<int>(line.size() + 1) / 2; }
};

// The position of game `source.game` after `source.ply` moves, Black to
// move (colours exchanged when source.swapped). False when the game ends
// sooner.
bool replayPosition(const GeneratorSettings& settings, const PuzzleSource& source,
                    ThreatBoard& position);

// The main line of exactly `blackMoves` moves for `start`, proved and
// answered by the settings' computer level; empty with `why` otherwise.
std::vector<int> makeMainLine(const GeneratorSettings& settings, const ThreatBoard& start,
                              int blackMoves, VcfSearch& vcf, std::string& why);

// The file of a made puzzle: the whole board and the line's cells numbered.
std::vector<unsigned char> puzzleBytes(const ThreatBoard& start, const std::vector<int>& line);

// Everything: false with `error` when a collection cannot be filled.
// `progress` hears a line now and then.
bool generatePuzzles(const GeneratorSettings& settings, std::vector<MadePuzzle>& puzzles,
                     std::string& error, const std::function<void(const std::string&)>& progress);
