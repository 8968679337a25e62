#pragma once
// Turns one parsed layout document into widgets.

#include <nlohmann/json.hpp>

#include "LayoutFields.h"
#include "engine/ui/Widget.h"

namespace engine::ui::layout {

// The widget described by the object (with its children), or null when it
// cannot be built (reported). parentSize resolves percentages.
RefPtr<Widget> buildWidget(const nlohmann::json& object, const std::string& where, Report& report,
                           Size parentSize, bool isRoot);

}  // namespace engine::ui::layout
