#pragma once
// The question when a mode has a saved, changed match: continue it, or start
// a new one. Opened on the hub (against the computer above the level choice,
// two players on the hub itself) or on a puzzle collection's carrier layer;
// also by the level choice when another level than the saved match's is
// picked. Its model int is then that level, at which a new game starts at
// once (0: the level choice below picks it).

#include <string>

#include "match/BaseModelLayer.h"

// A layer that carries the puzzle file the dialog continues or restarts (the
// puzzle collection screens open the dialog on one).
class PuzzleFileCarrier {
  public:
    virtual ~PuzzleFileCarrier() = default;
    virtual const std::string& getChanllegeFileSrc() const = 0;
};

class NewGameOrContine : public BaseModelLayer {
  public:
    enum Tag { kContinue = 6, kNew = 7 };
    static constexpr const char* kName = "NewGameOrContine";
    static constexpr const char* kLayout = "newgame/newgame_1.json";

    static engine::RefPtr<NewGameOrContine> create(const std::string& layoutFile,
                                                   engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    // The owner's puzzle file ("" when the owner carries none).
    std::string ownerPuzzleFile() const;
    void hideOwner();
    // Empties the dialog and opens the match of g_nPlayModel (new or resumed).
    void openMatchScene();
};
