/*
 * Searches depth first for a chain of Black fours that ends in a double threat and a five. find
 * starts the search, extend tries each four, forceBlock handles a four with one answer and calls
 * extend again, and finish closes the line. All of them work on one board and one line, so each
 * step must undo its stones, and a failed branch its moves, before returning.
 */
#include "MainLine.h"

#include "PuzzleProof.h"
#include "RuleProbe.h"

namespace {

class LineFinder {
  public:
    LineFinder(const ThreatBoard& start, VcfSearch& vcf, const WhiteBlockChoice& choose,
               int64_t budget)
        : board_(start), vcf_(vcf), choose_(choose), budget_(budget) {}

    std::vector<int> find(int blackMoves) {
        // Below two moves the recursion would miss its end, which is reached at exactly two moves
        // left.
        if (blackMoves < 2) return {};
        CellList white;
        board_.fivePoints(kWhiteCell, white);
        if (!white.empty() || !extend(blackMoves)) line_.clear();
        return line_;
    }

  private:
    // movesLeft includes the closing five. A search for 4 moves goes through forceBlock twice and
    // then finish, giving 2 + 2 + 3 = 7 cells.
    bool extend(int movesLeft) {
        CellList fours;
        board_.fourMoves(kBlackCell, fours);
        for (int m : fours) {
            // The budget is shared by the whole recursion; once spent, the outer loops stop at
            // their next four too.
            if (--budget_ < 0) return false;
            if (!probe_.blackMayPlay(board_, m)) continue;
            board_.place(m, kBlackCell);
            const bool found = movesLeft == 2 ? finish(m) : forceBlock(m, movesLeft);
            board_.remove(m);
            if (found) return true;
        }
        return false;
    }

    // Black's four at m leaves one real five-point; White takes it and no
    // White four appears; Black still wins in the moves left.
    bool forceBlock(int m, int movesLeft) {
        CellList fives;
        board_.fivePointsThrough(m, kBlackCell, fives);
        if (fives.size() != 1 || !isRealFivePoint(board_, fives[0], probe_)) return false;
        const int block = fives[0];
        board_.place(block, kWhiteCell);
        CellList counter;
        board_.fivePointsThrough(block, kWhiteCell, counter);
        bool found = false;
        // Skips branches without a proven win in time; an undecided search counts as none.
        if (counter.empty() && vcf_.winsWithin(board_, movesLeft - 1) == SearchAnswer::Win) {
            line_.push_back(m);
            line_.push_back(block);
            found = extend(movesLeft - 1);
            if (!found) line_.resize(line_.size() - 2);
        }
        board_.remove(block);
        return found;
    }

    // Black's four at m leaves two or more five-points, each block answered.
    bool finish(int m) {
        CellList fives;
        board_.fivePointsThrough(m, kBlackCell, fives);
        if (fives.size() < 2 || !everyBlockLeavesRealFive(board_, fives, probe_)) return false;
        // An empty choose_ means the first five-point.
        int block = choose_ ? choose_(board_, m) : fives[0];
        if (!fives.contains(block)) block = fives[0];
        board_.place(block, kWhiteCell);
        int five = -1;
        for (int f : fives) {
            // Always finds a cell, since everyBlockLeavesRealFive has just held for this block.
            if (five < 0 && f != block && isRealFivePoint(board_, f, probe_)) five = f;
        }
        board_.remove(block);
        line_.insert(line_.end(), {m, block, five});
        return true;
    }

    ThreatBoard board_;
    VcfSearch& vcf_;
    const WhiteBlockChoice& choose_;
    int64_t budget_;
    RuleProbe probe_;
    std::vector<int> line_;
};

}  // namespace

std::vector<int> findMainLine(const ThreatBoard& start, int blackMoves, VcfSearch& vcf,
                              const WhiteBlockChoice& choose, int64_t budget) {
    return LineFinder(start, vcf, choose, budget).find(blackMoves);
}
