#pragma once
// The generator's settings file: `key = value` lines, `#` starts a comment.
//
//   seed = 20240611              games and openings come from it
//   games = 6000                 games played
//   levels = 2 3 4 5 6 7         each side's level is drawn from these
//   opening_stones = 1 4         random stones after (7, 7): at least, at most
//   random_move_per_mille = 30   chance of a random move later in a game
//   stones = 10 120              positions considered: fewest, most stones
//   max_moves = 20               longest win searched for
//   search_nodes = 200000        node budget of one search
//   line_tries = 20000           Black moves tried when looking for a main line
//   ai_level = 7                 the level whose replies the numbers follow
//   collection primary 9 2 3     name, puzzles, shortest and longest win
//
// Collections are listed from easiest to hardest.

#include <string>
#include <vector>

struct CollectionSettings {
    std::string name;
    int puzzles = 0;
    int minMoves = 0;
    int maxMoves = 0;
};

struct GeneratorSettings {
    long long seed = 1;
    int games = 0;
    std::vector<int> levels;
    int openingMin = 1;
    int openingMax = 4;
    int randomPerMille = 30;
    int minStones = 10;
    int maxStones = 120;
    int maxMoves = 20;
    long long searchNodes = 200000;
    long long lineTries = 20000;
    int aiLevel = 7;
    std::vector<CollectionSettings> collections;
};

// False with a message naming the line when the text is malformed.
bool parseSettings(const std::string& text, GeneratorSettings& settings, std::string& error);
bool readSettingsFile(const std::string& path, GeneratorSettings& settings, std::string& error);
