#pragma once
// The picture guide of the rules topics: the engine's picture guide under
// the game's name.

#include <string>

#include "engine/ui/PictureGuide.h"

class PlayGuideUI : public engine::ui::PictureGuide {
  public:
    static constexpr const char* kName = "PlayGuideUI";

    // firstPage counts from 0 (page 0 shows folder/1.type).
    static engine::RefPtr<PlayGuideUI> create(const std::string& folder, const std::string& type,
                                              int firstPage);
};
