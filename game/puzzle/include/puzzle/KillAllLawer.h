#pragma once
// The rules screen: ten rule topics as a grid. A topic opens the picture
// guide at its page; the pages shown are marked as read.
//
// Main thread only.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "puzzle/ChallengeModel.h"

class KillAllLawer : public ChallengeModel {
  public:
    static constexpr const char* kName = "killalllaw";
    static constexpr int kTopics = 10;
    static constexpr int kDepth = 100;
    static constexpr int kRuleLayerDepth = 100;
    static constexpr const char* kGuideFolder = "guide";

    static engine::RefPtr<KillAllLawer> create(const std::string& layoutFile, engine::Node* owner);

    bool init(engine::ui::Widget* layout) override;
    void initElement() override;
    void clickItem(engine::ui::Widget* item) override;

    // Marks the topics of the guide pages shown as read.
    void changeTexture(std::vector<int> pages);
};
