#pragma once
// Where the local game meets the puzzle screens (the rules catalogue and the
// three puzzle collections, game/puzzle).
//
// Main thread only.

#include <functional>

#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include "match/PuzzleGlobals.h"

// Opens the rules catalogue on the hub's parent, named "killalllaw".
void openRulesCatalogue(engine::Node* hubParent);
// Gives the set-up dialog's middle and high collection buttons their
// pictures and their names beside them; called once, when the dialog has
// been built. A touch on a name goes to `handler` as a touch on its button.
void setCollectionButtonPictures(
    engine::Node* setUpLayout,
    const std::function<void(engine::Ref*, engine::ui::TouchEventType)>& handler);
