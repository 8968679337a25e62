// The match screen's hand-overs to the dialogs, the hub and the statistics.

#include "match/PlayUIHooks.h"

#include "board/GameGlobals.h"
#include "match/CFivaraGobangScene.h"
#include "match/GameOverLayer.h"
#include "match/HelpAndShare.h"
#include "match/KillOkOrUndo.h"
#include "match/MenuLayer.h"
#include "match/PlayUI.h"
#include "match/Statistics.h"

namespace playui_hooks {

namespace {
constexpr const char* kKillLayout = "gameover/kill/kill_1.json";
constexpr const char* kMenuLayout = "menu/menu_1.json";
constexpr const char* kShareLayout = "sharepage/sharepage_1.json";
constexpr int kMenuDepth = 100;

// Kinds are 0 for a computer and 1 for a human, so the sum is 1 for a mixed pair, 2 for two humans
// and 0 for two computers. A third kind value would break this test.
bool exactlyOneSideHuman(const PlayUI& screen) {
    return screen.getWhiteRole()->getRoleKind() + screen.getBlackRole()->getRoleKind() == 1;
}
// A draw has no suffix and gives null. Callers must test for that before appending, since adding a
// null pointer to a std::string is undefined.
const char* outcomeSuffix(int result) {
    return result == 1 ? "_win" : result == 0 ? "_lose" : nullptr;
}
}  // namespace

void matchEntered(PlayUI& screen) {
    const std::string name = screen.getLevelName();
    if (g_nPlayModel == 2) {
        Stat_GameCustom("starttimes_canju", name);
    } else {
        Stat_GameStartTimes(name);
    }
    // Starts the timing that matchLeft stops; PlayUI calls both under the same m_bFirstStatis
    // flag.
    Stat_GameStartTime();
}

void matchLeft(PlayUI& screen) {
    Stat_GameStopTime(screen.getLevelName());
}

void matchResumedFromBackground(PlayUI&) {
    Stat_GameStartTime();
}

// A puzzle win or loss is counted whatever the sides are, but in other modes only when one human
// faces the computer. A win at level 3 is then reported as Level3_win.
void matchOver(PlayUI& screen, int result) {
    const std::string name = screen.getLevelName();
    Stat_GameOverTimes(name);
    const char* suffix = outcomeSuffix(result);
    if (g_nPlayModel == 2) {
        Stat_GameCustom("overtimes_canju", name);
        if (suffix) Stat_GameCustom("overtimes_canju_win_lose", name + suffix);
    } else if (suffix && exactlyOneSideHuman(screen)) {
        Stat_GameCustom("overtimes_win_lose", name + suffix);
    }
}

// GameOver comes here for a win or a loss, while a draw goes straight to RoleGameOver. The dialog
// becomes a child of the screen whose pointer it is given.
void openKillDialog(PlayUI& screen, int result) {
    auto dialog = KillOkOrUndo::create(kKillLayout, &screen);
    dialog->setBtn(result);
    screen.addChild(dialog, KillOkOrUndo::kDepth, KillOkOrUndo::kDialogTag);
}

// The step count shown depends on the result: with getCurStep at 12, a win or a draw shows 13 and
// a loss shows 12.
void openResultScreen(PlayUI& screen, int result, const std::string& layout) {
    auto dialog = GameOverLayer::create(layout, &screen, result);
    // The last stone was not counted: the match ended before its side finished the move.
    const int steps = screen.getCurChessRole()->getCurStep() + (result == 1 || result == 2 ? 1 : 0);
    dialog->setStepAndTimeTextLabel(screen.getStringTime(screen.getTime()), steps);
    // The layout for a passed collection gets no win image.
    if (!g_bCanjuPass) dialog->setWinImage(result, screen.getPlayer());
    screen.addChild(dialog, GameOverLayer::kDepth, GameOverLayer::kDialogTag);
}

void openMenu(PlayUI& screen) {
    auto menu = MenuLayer::create(kMenuLayout, &screen);
    PlayUI* owner = &screen;
    // The callback holds a plain pointer to the screen. The menu is the screen's own child, so the
    // callback must not be kept beyond the screen's life.
    menu->setHideCallBackFunc([owner] { owner->hideDragPieces(); });
    screen.addChild(menu, kMenuDepth);
}

void openSharePage(PlayUI& screen) {
    screen.addChild(HelpAndShare::create(kShareLayout, &screen), HelpAndShare::kDepth,
                    HelpAndShare::kDialogTag);
}

void leaveToHub(PlayUI&) {
    returnToHubFromMatch();
}

}  // namespace playui_hooks
