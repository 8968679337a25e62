/*
 * Turns touches on two buttons into switch changes that are kept in step in three places: the
 * SoundManager instance, the widgets' pictures and the settings store. The constructor finds the
 * widgets, gives both buttons the same handler and brings the pictures and the audio player into
 * line with the current switches. After that a press only makes a sound and a release flips the
 * switch. Any of the widgets may be null, so each use checks first.
 */
#include "sound/SoundLayer.h"

#include <string>

#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "sound/SoundManager.h"

using engine::ui::Button;
using engine::ui::Helper;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

constexpr const char* kMusicOnPicture = "playui/sound/music.png";
constexpr const char* kMusicOffPicture = "playui/sound/music_an.png";
constexpr const char* kEffectOnPicture = "playui/sound/effect.png";
constexpr const char* kEffectOffPicture = "playui/sound/effect_an.png";

// A null root is treated like a missing widget: it is logged and null is returned, which the
// controller keeps as its sign to leave that part out.
template <typename T>
T* findWidget(engine::Node* root, int tag) {
    T* widget = root ? Helper::seekWidgetByTag<T>(root, tag) : nullptr;
    if (!widget) engine::logError("sound panel: no widget " + std::to_string(tag));
    return widget;
}

SoundManager* sound() {
    return SoundManager::getInstance();
}

// Written to disk at once: a switch the player changed must survive a crash
// or a kill before the next background or exit.
void storeSwitch(const char* key, bool on) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setBoolForKey(key, on);
    store->flush();
}

void showSwitch(Button* button, Widget* offMarker, bool on, const char* onPicture,
                const char* offPicture) {
    if (button) button->loadTextureNormal(on ? onPicture : offPicture);
    if (offMarker) offMarker->setVisible(!on);
}

}  // namespace

engine::RefPtr<SoundLayer> SoundLayer::create(Widget* playWidget) {
    return engine::makeRef<SoundLayer>(playWidget);
}

SoundLayer::SoundLayer(Widget* playWidget) {
    panel_ = findWidget<Widget>(playWidget, kPanelTag);
    // The panel's parts are looked for in the panel, or in the whole layout
    // when the panel itself is missing.
    engine::Node* parts = panel_ ? panel_.get() : playWidget;
    musicButton_ = findWidget<Button>(parts, kMusicButtonTag);
    effectButton_ = findWidget<Button>(parts, kEffectButtonTag);
    musicOffMarker_ = findWidget<Widget>(parts, kMusicOffMarkerTag);
    effectOffMarker_ = findWidget<Widget>(parts, kEffectOffMarkerTag);
    // The top bar lies outside the panel, so its button is looked up from the whole layout and not
    // from parts.
    topBarButton_ = findWidget<Button>(playWidget, kTopBarButtonTag);
    for (Button* button : {musicButton_.get(), effectButton_.get()}) {
        if (!button) continue;
        // The handler holds a bare this and does not keep the controller alive, which is why the
        // destructor has to take it off the buttons again.
        button->addTouchEventListener(
            [this](engine::Ref* sender, TouchEventType type) { touchPauseBtn(sender, type); });
    }

    const bool music = sound()->getMusic();
    sound()->setMuiscVolume(music ? 1.0f : 0.0f);
    showMusic(music);
    const bool effect = sound()->getEffect();
    // The audio player's pause state is set from the switch on every opening, since the switch may
    // have changed while no panel was there to pass it on.
    if (effect) {
        sound()->resumAllEffects();
    } else {
        sound()->pauseAllEffects();
    }
    showEffect(effect);
}

SoundLayer::~SoundLayer() {
    // The buttons may outlive this controller inside the play layout.
    for (Button* button : {musicButton_.get(), effectButton_.get()}) {
        if (button) button->addTouchEventListener(nullptr);
    }
}

void SoundLayer::touchPauseBtn(engine::Ref* sender, TouchEventType type) {
    if (type == TouchEventType::BEGAN) {
        // This runs before the release flips anything, so the old switch decides: turning effects
        // off still clicks, turning them on is silent.
        sound()->playEffectBtn1();
        return;
    }
    // Moves and cancelled touches stop here, so a finger that slides off the button changes
    // nothing.
    if (type != TouchEventType::ENDED) return;
    if (sender == musicButton_.get()) {
        toggleMusic();
    } else if (sender == effectButton_.get()) {
        toggleEffect();
    }
}

void SoundLayer::showMusic(bool on) {
    showSwitch(musicButton_, musicOffMarker_, on, kMusicOnPicture, kMusicOffPicture);
}

void SoundLayer::showEffect(bool on) {
    showSwitch(effectButton_, effectOffMarker_, on, kEffectOnPicture, kEffectOffPicture);
    // The game plays effects only: with them off it is silent.
    if (topBarButton_) {
        const std::string picture = on ? kTopBarOnPicture : kTopBarOffPicture;
        topBarButton_->loadTextureNormal(picture);
        // The pressed picture's name is derived by cutting the four characters of ".png":
        // "playui/btn_sound.png" becomes "playui/btn_sound_press.png". A picture with a longer or
        // shorter extension would give a wrong name.
        topBarButton_->loadTexturePressed(picture.substr(0, picture.size() - 4) + "_press.png");
    }
}

// No call to the audio player is needed, as the game has no background music of its own to pause.
void SoundLayer::toggleMusic() {
    const bool on = !sound()->getMusic();
    sound()->setMusic(on);
    showMusic(on);
    storeSwitch(kKeyMusic, on);
}

void SoundLayer::toggleEffect() {
    const bool on = !sound()->getEffect();
    // Paused before the switch goes off, resumed before it goes on.
    if (on) {
        sound()->resumAllEffects();
    } else {
        sound()->pauseAllEffects();
    }
    sound()->setEffect(on);
    showEffect(on);
    storeSwitch(kKeyEffect, on);
}
