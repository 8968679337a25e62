#pragma once
// A puzzle collection screen: the 9 primary, 29 middle or 58 high puzzles
// as a grid. Tapping a puzzle starts its match: anew, by resuming its save,
// or after asking which (when the save changed since it was loaded).
//
// Main thread only.

#include <string>

#include "engine/Node.h"
#include "puzzle/ChallengeModel.h"

class FamouseChess : public ChallengeModel {
  public:
    static constexpr const char* kName = "famousechess";
    // The continue-or-new question's carrier on the screen.
    static constexpr int kCarrierTag = 111;
    static constexpr int kCarrierDepth = 100;

    // The item count of the collection last opened.
    static int _nCount;

    static engine::RefPtr<FamouseChess> create(const std::string& layoutFile, engine::Node* owner,
                                               int model);

    bool init(engine::ui::Widget* layout) override;
    void initElement() override;
    void clickItem(engine::ui::Widget* item) override;

    // The file of the puzzle after `index` in the open collection; moves
    // index on (the last puzzle is followed by itself). The layer is unused.
    static std::string getNextDataFileSrc(engine::Node* layer, int& index);

    // By rank number (9 primary, 10 middle, 11 high; primary for any other).
    static const char* fileFormat(int heroRank);
    static int puzzleCount(int heroRank);
    // Routes the result screen's next button here.
    static void registerNextPuzzleHook();
};
