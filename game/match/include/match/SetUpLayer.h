#pragma once
// The puzzle set-up dialog: the three puzzle collections, and back to the hub.

#include <string>

#include "match/BaseModelLayer.h"

class SetUpLayer : public BaseModelLayer {
  public:
    static constexpr const char* kName = "SetUpLayer";
    enum Tag { kPanel = 87, kPrimary = 101, kMiddle = 102, kHigh = 103, kBack = 122 };
    // Where the hub puts it.
    static constexpr int kDialogTag = 22;
    static constexpr const char* kLayout = "challenge/setup/setup_1.json";

    static engine::RefPtr<SetUpLayer> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    // Opens the collection of a set-up button tag (101, 102, 103); the second
    // argument is not used.
    void lockCheck(int tag, int unused);
    // The collection to reopen after a puzzle match (1 to 3): the selection
    // whose number is g_nLevel.
    int getSelLevel() const { return selLevel_; }

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    int selLevel_ = 0;
};
