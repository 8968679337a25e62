#pragma once
// The dialog after a five: after a win only its confirm button; after a loss
// also an undo that takes the last two stones back. Opened by the match
// screen (its owner), which is no longer in play while it is open.

#include <string>

#include "match/BaseModelLayer.h"

class KillOkOrUndo : public BaseModelLayer {
  public:
    static constexpr const char* kName = "KillOkOrUndo";
    enum Tag { kConfirm = 10, kUndo = 12 };
    // Where the match screen puts it.
    static constexpr int kDepth = 100;
    static constexpr int kDialogTag = 2223;

    static engine::RefPtr<KillOkOrUndo> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    // The match result (1 win, 0 loss); a win shows only the confirm button.
    void setBtn(int result);

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);
};
