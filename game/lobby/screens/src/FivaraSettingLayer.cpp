/*
 * Runs the settings panel, which can be opened from the lobby or from a game. The two switches
 * have no state of their own: a press changes the value in UserDefault, and showSwitches() then
 * picks the pictures by what is stored. Changing the account closes the panel and passes
 * kSwitchAccount to the opener's callback, which does the switching.
 */
#include "lobby/FivaraSettingLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "text/LanguageCode.h"

using namespace engine;

namespace {
constexpr int kTraditional = 2;
constexpr int kJapanese = 3;
}  // namespace

RefPtr<FivaraSettingLayer> FivaraSettingLayer::create(int mode) {
    auto panel = makeRef<FivaraSettingLayer>(mode);
    panel->init();
    return panel;
}

bool FivaraSettingLayer::init() {
    initPanel(kName, kLayout);
    UserDefault* settings = UserDefault::getInstance();
    lobby::onRelease(root(), "btn_sound", [this, settings] {
        // The sound counts as on while nothing is stored, so the very first press turns it off.
        // showSwitches() must use the same default.
        settings->setBoolForKey(kSoundKey, !settings->getBoolForKey(kSoundKey, true));
        settings->flush();
        showSwitches();
    });
    lobby::onRelease(root(), "btn_type", [this, settings] {
        // A stored 1 becomes 0; anything else, a missing value included, becomes 1.
        settings->setIntegerForKey(kPlaceKey,
                                   settings->getIntegerForKey(kPlaceKey, 0) == 1 ? 0 : 1);
        settings->flush();
        showSwitches();
    });
    lobby::onRelease(root(), "btn_change", [this] {
        // close() may drop the last reference to the panel, and callback_ with it. The guard and
        // the local copy keep both valid until the call has returned.
        RefGuard keep(this);
        LayerReturnCallback callback = callback_;
        close();
        if (callback) callback(this, lobby::kSwitchAccount);
    });
    lobby::onRelease(root(), "btn_attestation", [] {
        // The platform's own verification page; the desktop has none.
        logInfo("platform: no real-name verification on this platform");
    });
    lobby::onRelease(root(), "btn_close", [this] { close(); });

    ui::Widget* attestation = ui::Helper::seekWidgetByName(root(), "btn_attestation");
    if (attestation) attestation->setVisible(PUB_IsShowRealNameRegistration());
    if (!PUB_ShowLoginBtn()) {
        lobby::setShown(root(), "btn_change", false);
        // With btn_change hidden, the remaining button moves to x 360 and keeps its height.
        if (attestation) attestation->setPosition({360, attestation->getPosition().y});
    }
    const int language = getLanguageCode();
    // Has to come after the two platform checks, as it overrides them: in these languages, and in
    // a game, neither button is shown.
    if (language == kTraditional || language == kJapanese || mode_ == kFromGame) {
        lobby::setShown(root(), "btn_change", false);
        if (attestation) attestation->setVisible(false);
    }
    showSwitches();
    return true;
}

void FivaraSettingLayer::showSwitches() {
    UserDefault* settings = UserDefault::getInstance();
    if (auto* sound = ui::Helper::seekWidgetByName<ui::Button>(root(), "btn_sound")) {
        sound->loadTextureNormal(settings->getBoolForKey(kSoundKey, true)
                                     ? "fivaraOnline_settingLayer/btn_SoundOpen.png"
                                     : "fivaraOnline_settingLayer/btn_SoundClose.png");
    }
    if (auto* type = ui::Helper::seekWidgetByName<ui::Button>(root(), "btn_type")) {
        type->loadTextureNormal(settings->getIntegerForKey(kPlaceKey, 0) == 1
                                    ? "fivaraOnline_settingLayer/btn_click.png"
                                    : "fivaraOnline_settingLayer/btn_slide.png");
    }
}
