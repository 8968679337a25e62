/*
 * Sends every sound through one helper that reads the settings switch afresh on each call, so a
 * changed setting counts from the next sound on without a restart, while a sound that is already
 * playing is not stopped here.
 */
#include "sound/SoundEffects.h"

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"

namespace {

void playIfSoundOn(const char* file) {
    if (engine::UserDefault::getInstance()->getBoolForKey(kKeyFivaraSound, true)) {
        engine::AudioEngine::getInstance()->playEffect(file);
    }
}

}  // namespace

void btnPressSound() {
    playIfSoundOn("btnPress.mp3");
}

void movePieceSound() {
    playIfSoundOn("movePieces.mp3");
}

void wuzilianzhuSound() {
    playIfSoundOn("wuzilianzhu.mp3");
}

void gameOverSound(int result) {
    switch (result) {
        case kGameOverLost:
            playIfSoundOn(kSoundGameLost);
            break;
        case kGameOverWon:
            playIfSoundOn(kSoundGameWon);
            break;
        case kGameOverDrawn:
            playIfSoundOn(kSoundGameDrawn);
            break;
        default:
            break;
    }
}
