#pragma once
// How the dialogs reach the match screen that opened them.

#include "engine/Node.h"

class PlayUI;

// The owner as a match screen, or null when the dialog was opened elsewhere.
PlayUI* matchScreenOf(engine::Node* owner);
// Whether the side to move is searching (the computer's think, or a hint):
// the screen must not go while the think runs.
bool isSideToMoveThinking(const PlayUI& screen);
