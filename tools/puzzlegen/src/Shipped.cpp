/*
 * Reads puzzle files back and checks them against the settings, and keeps the index of their
 * sources. checkCollections builds each path, loads the start and line, has provePuzzle judge them
 * and compares position keys; it collects problems instead of stopping, so an empty result means
 * every check passed. writeIndex and readIndex share one line format, word for word, and must
 * change together.
 */
#include "Shipped.h"

#include <fstream>
#include <set>
#include <sstream>

#include "PuzzleProof.h"
#include "Symmetry.h"
#include "board/PuzzleFile.h"

std::string puzzlePath(const std::string& dir, const std::string& collection, int number) {
    return dir + "/" + collection + "/" + std::to_string(number) + ".dat";
}

bool loadPuzzleLine(const std::string& path, ThreatBoard& start, std::vector<int>& line,
                    std::string& why) {
    const PuzzleLoadResult r = readPuzzleFile(path);
    if (r.fault != PuzzleFault::None) {
        why = puzzleFaultText(r.fault);
        return false;
    }
    // Checked before the copy below, which walks all kBoardSize columns.
    if (r.position.columns != kBoardSize) {
        why = "the board is not whole";
        return false;
    }
    // The caller's board may hold stones, and place needs empty cells, so start afresh.
    start = ThreatBoard();
    for (int cell = 0; cell < kBoardCells; ++cell) {
        const unsigned char c = r.position.cells[cellX(cell)][cellY(cell)];
        if (c != kEmptyCell) start.place(cell, c);
    }
    line.clear();
    for (const PuzzleNumberedCell& n : r.position.numbered) line.push_back(cellOf(n.column, n.row));
    return true;
}

std::vector<std::string> checkCollections(const GeneratorSettings& settings, const std::string& dir,
                                          VcfSearch& vcf) {
    std::vector<std::string> problems;
    // One set for all collections, so a position repeated in a different collection is caught as
    // well.
    std::set<std::string> keys;
    for (const CollectionSettings& c : settings.collections) {
        for (int n = 1; n <= c.puzzles; ++n) {
            const std::string path = puzzlePath(dir, c.name, n);
            ThreatBoard start;
            std::vector<int> line;
            std::string why;
            if (!loadPuzzleLine(path, start, line, why)) {
                problems.push_back(path + ": " + why);
                // With no start or line there is nothing to prove, so a file that fails to load
                // gives just this one problem.
                continue;
            }
            // Black has the odd places: a line of 5 cells is Black, White, Black, White, Black,
            // and (5 + 1) / 2 gives 3 moves.
            const int moves = static_cast<int>(line.size() + 1) / 2;
            if (moves < c.minMoves || moves > c.maxMoves)
                problems.push_back(path + ": " + std::to_string(moves) + " moves, outside " +
                                   std::to_string(c.minMoves) + ".." + std::to_string(c.maxMoves));
            const PuzzleProof proof = provePuzzle(start, line, vcf);
            if (!proof.holds()) problems.push_back(path + ": " + proof.failure);
            // insert reports false in second when the key is already there, so rotated and
            // mirrored copies also count as repeats.
            if (!keys.insert(canonicalKey(start)).second)
                problems.push_back(path + ": the same position as an earlier puzzle");
        }
        // A file past the end would be shipped but never opened.
        std::ifstream extra(puzzlePath(dir, c.name, c.puzzles + 1));
        if (extra) problems.push_back(puzzlePath(dir, c.name, c.puzzles + 1) + ": unexpected");
    }
    return problems;
}

bool writeIndex(const std::string& path, const std::vector<MadePuzzle>& puzzles) {
    std::ofstream out(path);
    out << "# collection number, then the game and position each puzzle comes from\n";
    for (const MadePuzzle& p : puzzles) {
        out << p.collection << ' ' << p.number << " game " << p.source.game << " ply "
            << p.source.ply << " swapped " << (p.source.swapped ? 1 : 0) << " moves "
            << p.blackMoves() << '\n';
    }
    // A stream that failed to open stays failed through the writes, so this one test covers that
    // too.
    return static_cast<bool>(out);
}

bool readIndex(const std::string& path, std::vector<IndexEntry>& entries, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        IndexEntry e;
        std::string game, ply, swapped, moves;
        int swap = 0;
        // After one failed read the rest do nothing, so testing words once covers all the fields;
        // the label words are then compared to catch a shifted line.
        words >> e.collection >> e.number >> game >> e.source.game >> ply >> e.source.ply >>
            swapped >> swap >> moves >> e.moves;
        if (!words || game != "game" || ply != "ply" || swapped != "swapped" || moves != "moves") {
            error = "index line not understood: " + line;
            return false;
        }
        e.source.swapped = swap != 0;
        // Entries are appended as they are read: those before a bad line stay in the caller's
        // vector even when the result is false.
        entries.push_back(e);
    }
    return true;
}
