#pragma once
// The base of the lobby's modal panels: a dimmed backdrop over the whole
// screen, the panel's layout, and every touch kept from the screen below.
//
// Main thread only.

#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class LobbyPanel : public engine::LayerColor {
  public:
    LobbyPanel();

  protected:
    // Names the panel and loads its layout; the root widget is kept.
    void initPanel(const std::string& name, const std::string& layout);
    engine::ui::Widget* root() const { return root_; }
    // Removes the panel (safe inside its own callbacks).
    void close() { removeFromParent(); }

  private:
    engine::ui::Widget* root_ = nullptr;
};

// The lobby's help: how rooms, points and titles work.
class FivaraHelpLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FivaraHelpLayer";
    static constexpr const char* kLayout = "FivaraHelpLayer.json";
    static engine::RefPtr<FivaraHelpLayer> create();
    bool init() override;
};
