#pragma once
// Where the match screen hands over to the dialogs, the hub and the play
// statistics. Kept apart so the screen's own logic reads on its own.

#include <string>

class PlayUI;

namespace playui_hooks {

// The screen came up (a new match screen) and goes away or to the background.
void matchEntered(PlayUI& screen);
void matchLeft(PlayUI& screen);
void matchResumedFromBackground(PlayUI& screen);
// The match is over: statistics of the result.
void matchOver(PlayUI& screen, int result);

// The dialog after a five (wins and losses).
void openKillDialog(PlayUI& screen, int result);
// The result screen with its layout.
void openResultScreen(PlayUI& screen, int result, const std::string& layout);
// The in-match menu and the share page.
void openMenu(PlayUI& screen);
void openSharePage(PlayUI& screen);
// Back to the hub after leaving the match: the level choice against the
// computer, the puzzle set-up in a puzzle.
void leaveToHub(PlayUI& screen);

}  // namespace playui_hooks
