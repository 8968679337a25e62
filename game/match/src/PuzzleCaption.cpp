/*
 * Builds a puzzle's caption from its collection's name and its number, with a goal line only when
 * the solution length is above zero.
 */
#include "match/PuzzleCaption.h"

#include "text/TextFormat.h"
#include "text/TextTables.h"

std::string puzzleCaption(int heroRank, int puzzleNumber, int solutionLength) {
    initModlgLayerText();
    const std::string& collection = heroRank == 11   ? LN_Puzzle_High
                                    : heroRank == 10 ? LN_Puzzle_Middle
                                                     : LN_Puzzle_Primary;
    std::string caption = collection;
    caption.append(" ").append(formatWithInteger(LN_Which_Level, puzzleNumber));
    if (solutionLength > 0) {
        // Rounds up, so an odd length counts black's extra move: 5 gives 3, and 4 gives 2.
        const int blackMoves = (solutionLength + 1) / 2;
        caption.append("\n").append(formatWithInteger(LN_Puzzle_Goal, blackMoves));
    }
    return caption;
}
