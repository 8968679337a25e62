/*
 * Builds a page over the match where both share buttons send a picture of the screen and the close
 * button lets play go on. init ties the three tags to one touch handler, which acts on release
 * only. The screenshot helper takes the node to hide as a parameter, so another page can pass
 * itself and share the board the same way.
 */
#include "match/HelpAndShare.h"

#include "bridge/PlatformBridge.h"
#include "engine/Application.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "match/MatchScreenAccess.h"
#include "match/PlayUI.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr const char* kScreenshotFile = "share_screenshot.png";
}

void shareMatchScreenshot(Node* dialog) {
    Application* app = Application::getInstance();
    if (!app) return;
    const std::string path = FileUtils::getInstance()->getWritablePath() + kScreenshotFile;
    const bool shown = dialog && dialog->isVisible();
    // Hidden for the capture so that the picture shows what lies behind the dialog.
    if (dialog) dialog->setVisible(false);
    const bool taken = app->saveScreenshot(path);
    // Put back before the result is checked, so a failed capture does not leave the page hidden.
    // The remembered state is used, so a dialog that was hidden stays hidden.
    if (dialog) dialog->setVisible(shown);
    if (!taken) {
        logError("cannot take the picture to share");
        return;
    }
    initModlgLayerText();
    tavrin::common::shareScreenshot(path, LN_Invite_Content, nullptr);
}

RefPtr<HelpAndShare> HelpAndShare::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<HelpAndShare>(layoutFile, owner);
}

bool HelpAndShare::init(ui::Widget*) {
    setName(kName);
    const Handler handler = [this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); };
    for (int tag : {kShareFriends, kShareMoments, kClose}) connect(tag, handler);
    return true;
}

void HelpAndShare::touchPauseBtn(Ref* sender, ui::TouchEventType type) {
    if (!isButtonRelease(type)) return;
    switch (static_cast<Node*>(sender)->getTag()) {
        case kShareFriends:
        case kShareMoments:
            shareMatchScreenshot(this);
            break;
        case kClose:
            // The match goes on once the page is gone, back key included.
            if (PlayUI* screen = matchScreenOf(getOwner())) screen->setInPlayUI(true);
            close();
            break;
        default:
            break;
    }
}
