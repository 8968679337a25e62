#pragma once
// Where the local game meets the puzzle screens (the rules catalogue, the
// three puzzle collections), which are built separately. Until they exist,
// the entry points below open nothing.
//
// Main thread only.

#include "engine/Node.h"
#include "match/PuzzleGlobals.h"

// Opens the rules catalogue on the hub's parent, named "killalllaw".
void openRulesCatalogue(engine::Node* hubParent);
