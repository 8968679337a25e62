#pragma once
// The share page of the match screen: share a picture of the match, or close.

#include <string>

#include "match/BaseModelLayer.h"

class HelpAndShare : public BaseModelLayer {
  public:
    static constexpr const char* kName = "HelpAndShare";
    enum Tag { kShareFriends = 16, kShareMoments = 14, kClose = 17 };
    // Where the match screen puts it.
    static constexpr int kDepth = 100;
    static constexpr int kDialogTag = 125;

    static engine::RefPtr<HelpAndShare> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);
};

// Takes a picture of the running screen (without the given dialog) and hands
// it to the platform's sharing, with the game's invitation text.
void shareMatchScreenshot(engine::Node* dialog);
