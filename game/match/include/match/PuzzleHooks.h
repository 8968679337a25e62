#pragma once
// Where the local game meets the puzzle screens (the rules catalogue and the
// three puzzle collections, game/puzzle).
//
// Main thread only.

#include "engine/Node.h"
#include "match/PuzzleGlobals.h"

// Opens the rules catalogue on the hub's parent, named "killalllaw".
void openRulesCatalogue(engine::Node* hubParent);
// Gives the set-up dialog's middle and high collection buttons their
// pictures; called once, when the dialog has been built.
void setCollectionButtonPictures(engine::Node* setUpLayout);
