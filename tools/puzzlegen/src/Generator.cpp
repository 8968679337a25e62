/*
 * Plays seeded games, collects positions that Black, after any exchange of colours, wins by force,
 * and turns them into numbered puzzles. generatePuzzles gathers candidates from all games first,
 * grouped by win length; a single CollectionFiller then draws from those groups for each
 * collection. A candidate becomes a puzzle only when makeMainLine finds a line, proves it and sees
 * the computer level give the same replies. Games are reproducible from settings and game number
 * alone, which is what replayPosition depends on, so the order of random draws and the fixed
 * random mode must stay the same on both paths.
 */
#include "Generator.h"

#include <algorithm>
#include <map>
#include <set>

#include "MainLine.h"
#include "PuzzleProof.h"
#include "SelfPlay.h"
#include "Symmetry.h"
#include "ai/Random.h"
#include "board/PuzzleFile.h"

namespace {

// Each game has a sequence of its own, so any one game can be replayed
// without the others.
SeedSequence gameSeeds(const GeneratorSettings& s, int game) {
    // The product is taken before the exclusive or and wraps modulo 2^64. Using game + 1 keeps
    // game 0 from multiplying to zero and leaving the bare seed.
    SeedSequence mix(static_cast<uint64_t>(s.seed) ^ 0xA0761D6478BD642Full * (game + 1));
    return SeedSequence(mix.next());
}

// Draws Black's level, White's level and the opening length in this order, and playGame goes on
// with the same sequence. Adding, dropping or reordering a draw changes every game, and with it
// the positions recorded by game and ply.
GameSetup gameSetup(const GeneratorSettings& s, SeedSequence& seeds) {
    GameSetup g;
    const int levels = static_cast<int>(s.levels.size());
    g.blackLevel = s.levels[seeds.below(levels)];
    g.whiteLevel = s.levels[seeds.below(levels)];
    // Both ends are included: with 3 to 5 stones, below(3) adds 0, 1 or 2 to 3.
    g.openingStones = s.openingMin + seeds.below(s.openingMax - s.openingMin + 1);
    g.randomPerMille = s.randomPerMille;
    return g;
}

// The one way to play a game here. Gathering and replaying both pass through it, which keeps a
// recorded ply pointing at the same position.
void forEachPosition(const GeneratorSettings& s, int game, const PositionVisitor& visit) {
    SeedSequence seeds = gameSeeds(s, game);
    const GameSetup setup = gameSetup(s, seeds);
    playGame(seeds, setup, visit);
}

ThreatBoard asBlackToMove(const ThreatBoard& board, unsigned char toMove) {
    return toMove == kBlackCell ? board : swapColours(board);
}

// The cells are stored as Black to move sees them, with the colours already exchanged where
// source.swapped is set.
struct Candidate {
    PuzzleSource source;
    int moves = 0;
    std::array<unsigned char, kBoardCells> cells{};
};

ThreatBoard boardOf(const Candidate& c) {
    ThreatBoard b;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (c.cells[cell] != kEmptyCell) b.place(cell, c.cells[cell]);
    }
    return b;
}

// The shortest win of every position; the first position of each length
// within the collections' range is kept.
void gatherCandidates(const GeneratorSettings& s, int game, VcfSearch& vcf, int longest,
                      std::map<int, std::vector<Candidate>>& byLength) {
    // Win lengths already met in this game, so a game offers at most one candidate per length.
    std::set<int> seen;
    forEachPosition(s, game, [&](const ThreatBoard& board, unsigned char toMove, int ply) {
        // Stones only increase during a game, so too few means wait and too many means stop. With
        // limits of 8 and 20, a position of 7 stones is passed over and one of 21 ends the visit.
        if (board.stones() < s.minStones) return true;
        if (board.stones() > s.maxStones) return false;
        ThreatBoard view = asBlackToMove(board, toMove);
        CellList white;
        view.fivePoints(kWhiteCell, white);
        int moves = 0;
        // A position where White could already complete a five is passed over, and so is one whose
        // search ends without a definite win.
        if (!white.empty() || vcf.shortest(view, longest, moves) != SearchAnswer::Win) return true;
        // A win in one move is just a five to complete, and findMainLine accepts no line below two
        // moves. The insert succeeds only for a length that is new in this game.
        if (moves >= 2 && seen.insert(moves).second) {
            Candidate c{PuzzleSource{game, ply, toMove != kBlackCell}, moves, {}};
            for (int cell = 0; cell < kBoardCells; ++cell) c.cells[cell] = view.at(cell);
            byLength[moves].push_back(c);
        }
        return true;
    });
}

// White's replies along the line are the computer level's own.
bool levelAnswersLine(const ThreatBoard& start, const std::vector<int>& line, int level) {
    ThreatBoard b = start;
    // Steps through pairs of a Black move and its reply. In a line of five cells these are 0 with
    // 1 and 2 with 3; the closing five at 4 has no reply to compare.
    for (size_t i = 0; i + 1 < line.size(); i += 2) {
        b.place(line[i], kBlackCell);
        if (engineMove(b, kWhiteCell, level, line[i]) != line[i + 1]) return false;
        b.place(line[i + 1], kWhiteCell);
    }
    return true;
}

// One filler must serve all collections: the used games, the used keys and the place reached in
// each list carry over from one fill to the next, which keeps a game or a position from appearing
// in two collections. It refers to the settings and candidate lists without owning them.
class CollectionFiller {
  public:
    CollectionFiller(const GeneratorSettings& s, std::map<int, std::vector<Candidate>>& byLength)
        : s_(s), byLength_(byLength), vcf_(s.searchNodes) {}

    bool fill(const CollectionSettings& c, std::vector<MadePuzzle>& out, std::string& error) {
        std::vector<MadePuzzle> made;
        // Round robin over the lengths, so that a collection spreads over its
        // whole range instead of filling up with the commonest length.
        bool progress = true;
        // Ends when the collection is full or when a whole round over the lengths adds nothing.
        while (static_cast<int>(made.size()) < c.puzzles && progress) {
            progress = false;
            // With lengths 3 to 5 and 7 puzzles wanted, and enough candidates, the order is 3, 4,
            // 5, 3, 4, 5, 3.
            for (int n = c.minMoves; n <= c.maxMoves && static_cast<int>(made.size()) < c.puzzles;
                 ++n) {
                if (takeOne(n, c, made)) progress = true;
            }
        }
        if (static_cast<int>(made.size()) < c.puzzles) {
            error = "collection " + c.name + ": " + std::to_string(made.size()) + " of " +
                    std::to_string(c.puzzles) + " puzzles found; play more games";
            return false;
        }
        // Easiest first: fewer moves, then fewer stones to read.
        std::stable_sort(made.begin(), made.end(), [](const MadePuzzle& a, const MadePuzzle& b) {
            if (a.blackMoves() != b.blackMoves()) return a.blackMoves() < b.blackMoves();
            // Puzzles equal in both respects keep the order in which they were taken, so the
            // numbering is repeatable.
            return a.start.stones() < b.start.stones();
        });
        // Numbers are given after sorting, so 1 is the easiest; takeOne leaves them at 0.
        for (size_t i = 0; i < made.size(); ++i) made[i].number = static_cast<int>(i) + 1;
        out.insert(out.end(), made.begin(), made.end());
        return true;
    }

  private:
    // Adds the next usable candidate of this length, or returns false when the list is used up. A
    // candidate passed over is not tried again. One that yields no main line leaves its game free,
    // so another length may still use that game.
    bool takeOne(int moves, const CollectionSettings& c, std::vector<MadePuzzle>& made) {
        std::vector<Candidate>& list = byLength_[moves];
        // A reference into the map, so that the position reached survives this call.
        size_t& next = next_[moves];
        while (next < list.size()) {
            const Candidate& cand = list[next++];
            if (usedGames_.count(cand.source.game) != 0) continue;
            const ThreatBoard start = boardOf(cand);
            // The key is the same for positions that are alike under the board's symmetries, so a
            // turned or mirrored copy is caught before the main line is searched.
            const std::string key = canonicalKey(start);
            if (usedKeys_.count(key) != 0) continue;
            std::string why;
            const std::vector<int> line = makeMainLine(s_, start, moves, vcf_, why);
            if (line.empty()) continue;
            usedGames_.insert(cand.source.game);
            usedKeys_.insert(key);
            made.push_back(MadePuzzle{c.name, 0, cand.source, start, line});
            return true;
        }
        return false;
    }

    const GeneratorSettings& s_;
    std::map<int, std::vector<Candidate>>& byLength_;
    std::map<int, size_t> next_;
    std::set<int> usedGames_;
    std::set<std::string> usedKeys_;
    VcfSearch vcf_;
};

}  // namespace

bool replayPosition(const GeneratorSettings& settings, const PuzzleSource& source,
                    ThreatBoard& position) {
    // Needed because generation ran in this mode; the engines must choose the same moves again.
    setRandomFixed(true);
    bool found = false;
    forEachPosition(settings, source.game,
                    [&](const ThreatBoard& board, unsigned char toMove, int ply) {
                        if (ply < source.ply) return true;
                        // Judged once, at the first visit that reaches the wanted ply. A different
                        // side to move counts as not found and leaves position unchanged.
                        found = ply == source.ply && (toMove != kBlackCell) == source.swapped;
                        if (found) position = asBlackToMove(board, toMove);
                        return false;
                    });
    return found;
}

std::vector<int> makeMainLine(const GeneratorSettings& settings, const ThreatBoard& start,
                              int blackMoves, VcfSearch& vcf, std::string& why) {
    const int level = settings.aiLevel;
    // Consulted only for the block against Black's last four; the earlier replies come from the
    // single five-point on the board.
    const WhiteBlockChoice byLevel = [level](ThreatBoard& board, int lastBlack) {
        return engineMove(board, kWhiteCell, level, lastBlack);
    };
    std::vector<int> line = findMainLine(start, blackMoves, vcf, byLevel, settings.lineTries);
    if (line.empty()) {
        why = "no main line";
        return line;
    }
    const PuzzleProof proof = provePuzzle(start, line, vcf);
    if (!proof.holds()) {
        why = proof.failure;
        return {};
    }
    // Compares every White reply, because the search takes the early ones without asking the level
    // and may replace a final choice that is no block.
    if (!levelAnswersLine(start, line, level)) {
        why = "the computer level answers otherwise";
        return {};
    }
    return line;
}

std::vector<unsigned char> puzzleBytes(const ThreatBoard& start, const std::vector<int>& line) {
    PuzzlePosition p;
    // The file's board is indexed by x first, while a numbered cell takes y first.
    for (int cell = 0; cell < kBoardCells; ++cell)
        p.cells[cellX(cell)][cellY(cell)] = start.at(cell);
    for (int cell : line) {
        // Taken from the size before the push, so the line's first cell is number 1.
        const int number = static_cast<int>(p.numbered.size()) + 1;
        p.numbered.push_back(PuzzleNumberedCell{cellY(cell), cellX(cell), number});
    }
    return writePuzzleFile(p);
}

bool generatePuzzles(const GeneratorSettings& settings, std::vector<MadePuzzle>& puzzles,
                     std::string& error, const std::function<void(const std::string&)>& progress) {
    setRandomFixed(true);
    int longest = 0;
    for (const auto& c : settings.collections) longest = std::max(longest, c.maxMoves);
    // Caps the search depth: collections reaching 9 moves with settings.maxMoves at 7 search only
    // up to 7, and lengths 8 and 9 get no candidates.
    longest = std::min(longest, settings.maxMoves);
    std::map<int, std::vector<Candidate>> byLength;
    VcfSearch vcf(settings.searchNodes);
    for (int g = 0; g < settings.games; ++g) {
        gatherCandidates(settings, g, vcf, longest, byLength);
        if ((g + 1) % 500 == 0) progress(std::to_string(g + 1) + " games played");
    }
    CollectionFiller filler(settings, byLength);
    std::vector<MadePuzzle> made;
    // Hardest first: long wins are rare, and each game gives one puzzle.
    for (auto c = settings.collections.rbegin(); c != settings.collections.rend(); ++c) {
        // On failure puzzles stays untouched, as the results are still in made. Filling runs from
        // the last collection in the settings to the first, so that is also the order of the
        // result.
        if (!filler.fill(*c, made, error)) return false;
        progress("collection " + c->name + " filled");
    }
    puzzles = made;
    return true;
}
