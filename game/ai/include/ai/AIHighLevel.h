#pragma once
// The pattern engine of the strong computer levels (4 to 7) and of hints.
//
// It always plays for White (board code 1): White is its own side in the
// threat searches and attack ratings, Black the opponent, whichever colour
// the computer has. Its working state is process-wide; every call below
// holds one guard, so thinks run one at a time.

#include "ai/AIPoint.h"
#include "board/BoardTypes.h"

// The three gates of a level, in this order: attack, defence, depth.
struct _player_param {
    int attack;
    int defence;
    int depth;
};

// Builds the pattern table (the match screen does it when it is set up);
// running it again writes the same table. Waits for a running think.
void initdat();

// The gates of levels 4 to 7 (levels 4 and 5 select the same stages).
_player_param PatternLevelParam(int level);

// Chooses White's move on `board`, reading `Number` for the stone count, and
// writes it into `point`. Builds the pattern table first if nothing has built
// it yet. Always returns true; the cell may be occupied or off the board when
// nothing is worth playing (a full board), and the caller then falls back on
// the two-ply search.
bool AIHighLevel(AIPoint& point, _player_param p, BoardView board);

// The pattern maps of `board` as the think first computes them, before the
// cross-mix: `mark1` rates every cell for White, `mark2` for Black.
void PatternRateBoard(BoardView board, float mark1[kBoardSize][kBoardSize],
                      float mark2[kBoardSize][kBoardSize]);

// The decision procedure; leaves its answer in `wisex`, `wisey`. Only reads
// the board. Callers hold PatternThinkGuard.
void wise(_player_param p, BoardView board);

// Which step of the procedure decided the last think (for tests and tools).
enum class PatternStage {
    None,
    OneStone,  // a single stone on the board
    NoAnswer,  // Black has two winning cells and White nothing: answer kept
    White998,  // White's best cell reaches 998 (White completes five)
    Black998,  // Black's best cell reaches 998 (block Black's five)
    White25,
    Black25,
    White18,
    Black18,
    Opening,  // nothing rated on an almost empty board
    ChainOne,
    ChainTwo,
    ChainFive,
    AddJ,
    AddF,
    GouAdd,
    ChainThree,
    ChainFour,
    ChainGoufive,
    ChainSee,
    ZhuheWhite,
    ZhuheBlack,
    GouzhuheRepeated,
    GouzhuheLast,
    Blend,
    BlendEmpty,  // nothing rated at all
    Corrected,   // the answer was taken, replaced by the best blended cell
};

PatternStage PatternLastStage();
const char* PatternStageName(PatternStage s);
