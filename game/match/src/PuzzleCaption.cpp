#include "match/PuzzleCaption.h"

#include "text/TextFormat.h"
#include "text/TextTables.h"

std::string puzzleCaption(int heroRank, int puzzleNumber, size_t numberedCells) {
    initModlgLayerText();
    const std::string& collection = heroRank == 11   ? LN_Puzzle_High
                                    : heroRank == 10 ? LN_Puzzle_Middle
                                                     : LN_Puzzle_Primary;
    std::string caption = collection;
    caption.append(" ").append(formatWithInteger(LN_Which_Level, puzzleNumber));
    if (numberedCells > 0) {
        const int blackMoves = static_cast<int>((numberedCells + 1) / 2);
        caption.append("\n").append(formatWithInteger(LN_Puzzle_Goal, blackMoves));
    }
    return caption;
}
