#pragma once
// The result screen at the end of a match: again, home, back to the hub and,
// after a win, next level (or next puzzle). Opened by the match screen (its
// owner) with the result as its int; the match is no longer in play.

#include <string>

#include "match/BaseModelLayer.h"

class GameOverLayer : public BaseModelLayer {
  public:
    static constexpr const char* kName = "GameOverLayer";
    enum Tag {
        kPanel = 70,
        kAgain = 66,
        kHome = 65,
        kReturn = 1001,  // the button named "btn_return"
        kNext = 129,
        kTimeText = 67,
        kStepText = 68,
        kTitle = 292,
        kPicture = 1405,
        kPicture2 = 1446,
    };
    static constexpr const char* kReturnName = "btn_return";
    // Where the match screen puts it.
    static constexpr int kDepth = 20;
    static constexpr int kDialogTag = 2222;

    // The layouts by outcome.
    static constexpr const char* kWinLayout = "gameover/gameover_canju_win.json";
    static constexpr const char* kLoseLayout = "gameover/gameover_lose.json";
    static constexpr const char* kDrawLayout = "gameover/gameover_draw.json";
    static constexpr const char* kPuzzlePassLayout = "gameover/gameover_canju_pass.json";

    static engine::RefPtr<GameOverLayer> create(const std::string& layoutFile, engine::Node* owner,
                                                int result);
    bool init(engine::ui::Widget* layout) override;

    // The elapsed time ("mm:ss") and the step count.
    void setStepAndTimeTextLabel(const std::string& time, int steps);
    // The title and pictures for the result and the player value (1 Black).
    void setWinImage(int result, int player);

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    void setUpNextButton();
};

// Whether the finished puzzle was the last of its collection (collection
// rank and puzzle number, as the puzzle identity holds them).
bool isLastPuzzleOfCollection(int heroRank, int puzzleNumber);
