/*
 * Finds the match screen behind a dialog's owner, null for other owners.
 */
#include "match/MatchScreenAccess.h"

#include "match/ChessRole.h"
#include "match/PlayUI.h"

PlayUI* matchScreenOf(engine::Node* owner) {
    return dynamic_cast<PlayUI*>(owner);
}

bool isSideToMoveThinking(const PlayUI& screen) { return screen.isThinkRunning(); }
