/*
 * Checks a finished puzzle line independently of the search that found it. ProofWalk first looks
 * for a shorter win and a White four in the start position, then plays the line move by move,
 * testing the rules before each Black stone and the threats after it. The results are separate
 * verdicts plus the text of the first failure. The two free functions at the top also serve the
 * line search, so both sides agree on what a real five is.
 */
#include "PuzzleProof.h"

#include "ShortWin.h"

bool isRealFivePoint(ThreatBoard& board, int cell, RuleProbe& probe) {
    return measuredRun(board, cell, kBlackCell) == 5 && probe.blackMayPlay(board, cell);
}

// Tries each block on the board and takes it back. An empty list gives true, so callers must check
// the number of five-points themselves.
bool everyBlockLeavesRealFive(ThreatBoard& board, const CellList& fives, RuleProbe& probe) {
    for (int block : fives) {
        board.place(block, kWhiteCell);
        bool left = false;
        for (int f : fives) left = left || (f != block && isRealFivePoint(board, f, probe));
        board.remove(block);
        if (!left) return false;
    }
    return true;
}

namespace {

class ProofWalk {
  public:
    ProofWalk(const ThreatBoard& start, const std::vector<int>& line)
        : board_(start), line_(line), moves_(static_cast<int>(line.size() + 1) / 2) {}

    PuzzleProof run(VcfSearch& vcf) {
        proof_.forced = proof_.allowed = proof_.whiteNoFour = proof_.noShorter = true;
        // An even length would end with White's reply. A valid line of 5 cells has (5 + 1) / 2 = 3
        // Black moves.
        if (line_.size() % 2 == 0 || moves_ < 2) {
            fail(proof_.forced, "the line must hold 2 or more Black moves, ending with Black");
            return proof_;
        }
        checkShorter(vcf);
        checkWhiteFours("the start");
        // Each verdict is judged on its own: the walk goes on past a failure
        // for as long as the line can be played at all.
        for (int i = 0; i < moves_ && playable(2 * i); ++i) blackStep(i);
        return proof_;
    }

  private:
    // Every failure clears its verdict, but only the first one sets the text.
    void fail(bool& which, const std::string& why) {
        which = false;
        if (proof_.failure.empty()) proof_.failure = why;
    }

    bool playable(size_t i) {
        const int cell = line_[i];
        // The range is tested first, so that a bad cell number never reaches the board.
        if (cell >= 0 && cell < kBoardCells && board_.empty(cell)) return true;
        fail(proof_.forced, "move " + std::to_string(i + 1) + " is not on an empty cell");
        return false;
    }

    void checkShorter(VcfSearch& vcf) {
        ThreatBoard b = board_;
        const SearchAnswer a = vcf.winsWithin(b, moves_ - 1);
        // An undecided search fails as well: the absence of a shorter win has to be shown.
        if (a == SearchAnswer::Unknown) fail(proof_.noShorter, "shorter-win search out of budget");
        if (a == SearchAnswer::Win) fail(proof_.noShorter, "a shorter win by fours exists");
        // Asked only from 4 moves up, because in a puzzle of 3 a win within three is the solution
        // itself.
        if (moves_ >= 4 && winsWithinThree(b))
            fail(proof_.noShorter, "a win within three moves exists");
    }

    void checkWhiteFours(const std::string& when) {
        CellList fives;
        board_.fivePoints(kWhiteCell, fives);
        if (!fives.empty()) fail(proof_.whiteNoFour, "White has a four after " + when);
    }

    void blackStep(int i) {
        const int m = line_[2 * i];
        const std::string name = "Black move " + std::to_string(i + 1);
        // Must come before the stone is placed, as the rule is asked about an empty cell.
        if (!probe_.blackMayPlay(board_, m)) fail(proof_.allowed, name + " is forbidden");
        if (i == moves_ - 1) {
            const int run = measuredRun(board_, m, kBlackCell);
            // Too short a run breaks the forced win, while six or more is a move Black is not
            // allowed, hence the different verdicts.
            if (run < 5) fail(proof_.forced, "the last Black move makes no five");
            if (run > 5) fail(proof_.allowed, "the last Black move makes an overline");
            board_.place(m, kBlackCell);
            return;
        }
        board_.place(m, kBlackCell);
        CellList fives;
        board_.fivePoints(kBlackCell, fives);
        if (!playable(2 * i + 1)) return;
        const int w = line_[2 * i + 1];
        if (!fives.contains(w)) fail(proof_.forced, "White's reply to " + name + " is not a block");
        // In a line of 4 moves, the first two must leave one block each, the third two or more
        // five-points, and the fourth is the five.
        if (i < moves_ - 2) {
            if (fives.size() != 1) {
                fail(proof_.forced, name + " does not leave exactly one five-point");
            } else if (!isRealFivePoint(board_, fives[0], probe_)) {
                fail(proof_.forced, name + " threatens a five Black may not play");
            }
        } else {
            if (fives.size() < 2) fail(proof_.forced, name + " leaves a single five-point");
            if (!everyBlockLeavesRealFive(board_, fives, probe_))
                fail(proof_.forced, name + " can be answered by a block");
        }
        // Placed even when it is no block, so the remaining moves can still be judged.
        board_.place(w, kWhiteCell);
        checkWhiteFours("White reply " + std::to_string(i + 1));
    }

    ThreatBoard board_;
    const std::vector<int>& line_;
    const int moves_;
    RuleProbe probe_;
    PuzzleProof proof_;
};

}  // namespace

PuzzleProof provePuzzle(const ThreatBoard& start, const std::vector<int>& line, VcfSearch& vcf) {
    return ProofWalk(start, line).run(vcf);
}
