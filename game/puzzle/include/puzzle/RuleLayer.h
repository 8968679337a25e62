#pragma once
// The rule guide over the rules screen: the picture guide from a topic's page
// and a back button. When it closes (back button, or the last page passed)
// it hands the pages that were shown to its callback and removes itself.
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/Button.h"
#include "puzzle/PlayGuideUI.h"

class RuleLayer : public engine::Layer {
  public:
    static constexpr const char* kName = "RuleLayer";
    static constexpr const char* kBackPicture = "guide/lappover.png";
    static constexpr const char* kBackPressedPicture = "guide/lappover_press.png";
    static constexpr const char* kBackName = "btn_lappover";
    static constexpr engine::Vec2 kBackPosition{642, 65};
    static constexpr int kDepth = 9999;

    static engine::RefPtr<RuleLayer> create(const char* folder, int firstPage);
    bool init(const std::string& folder, int firstPage);

    void setIndexCallBackFunc(std::function<void(std::vector<int>)> callback) {
        callback_ = std::move(callback);
    }
    PlayGuideUI* getGuide() const { return guide_.get(); }

  private:
    using engine::Layer::init;
    // Reports the pages shown (once) and leaves.
    void finish();

    engine::RefPtr<PlayGuideUI> guide_;
    engine::RefPtr<engine::ui::Button> back_;
    std::function<void(std::vector<int>)> callback_;
    bool finished_ = false;
};
