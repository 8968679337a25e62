/*
 * Keeps the sound switches in memory and uses them to decide which requests reach the audio
 * player. The settings are read once, when the instance is built; the setters change memory only,
 * and flushValueToXml writes the values back. A caller that wants a change stored at once has to
 * write the key itself, as the sound panel does.
 */
#include "sound/SoundManager.h"

#include <memory>

#include "engine/AudioEngine.h"
#include "engine/UserDefault.h"

namespace {

std::unique_ptr<SoundManager>& instance() {
    static std::unique_ptr<SoundManager> manager;
    return manager;
}

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}
engine::UserDefault* settings() {
    return engine::UserDefault::getInstance();
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    // The constructor is private, so std::make_unique could not call it.
    if (!instance()) instance().reset(new SoundManager());
    return instance().get();
}

void SoundManager::destroyInstance() {
    // Pointers obtained from getInstance earlier dangle after this, so callers should fetch the
    // instance anew.
    instance().reset();
}

SoundManager::SoundManager() {
    engine::UserDefault* store = settings();
    // Only the flag is written on a first launch. Values not flushed before the next one are then
    // read with the fallbacks below: switches on, index 0 and volumes 0.0, not the 1.0 of the
    // member defaults.
    if (!store->getBoolForKey(kKeyFirstPlay, false)) {
        // First launch: both switches on at full volume (the member defaults).
        store->setBoolForKey(kKeyFirstPlay, true);
        store->flush();
        return;
    }
    music_ = store->getBoolForKey(kKeyMusic, true);
    effect_ = store->getBoolForKey(kKeyEffect, true);
    defaultBkMusic_ = store->getIntegerForKey(kKeyDefaultBkMusic, 0);
    musicVolume_ = store->getFloatForKey(kKeyMusicVolume, 0.0f);
    effectVolume_ = store->getFloatForKey(kKeyEffectVolume, 0.0f);
}

void SoundManager::playEffect(const std::string& file) {
    if (effect_ && !bombEffect_) audio()->playEffect(file);
}

void SoundManager::playEffectBtn1() {
    if (effect_) audio()->playEffect(kSoundButtonDown);
}

void SoundManager::playEffectWithVolume(const std::string& file) {
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// The effects switch is not checked here or in the resume, so the sound panel can call them on
// either side of changing it.
void SoundManager::pauseAllEffects() {
    audio()->pauseAllEffects();
}
void SoundManager::resumAllEffects() {
    audio()->resumeAllEffects();
}
void SoundManager::stopAllEffects() {
    audio()->stopAllEffects();
}

void SoundManager::pauseBackgroudSound() {
    if (music_) audio()->pauseBackgroundMusic();
}

// The switch is read at the time of the call: music paused while it was on stays paused if it is
// off by now.
void SoundManager::resumeBackgroundSound() {
    if (music_) audio()->resumeBackgroundMusic();
}

void SoundManager::playBackgroundMusicWithVolume(const std::string& file, bool loop) {
    audio()->playBackgroundMusic(file, loop);
}

void SoundManager::PlayDefaultBackGround() {}
void SoundManager::PlayDefaultBackGroundByChange() {}
void SoundManager::playBackgroundMusic() {}
void SoundManager::stopBackgroundSound() {}
void SoundManager::pauseBackgroudSound(const std::string&) {}
void SoundManager::resumeBackgroundSound(const std::string&) {}

// The bomb effect flag and the music file name are not stored, so they start afresh with each
// instance.
void SoundManager::flushValueToXml() {
    engine::UserDefault* store = settings();
    store->setBoolForKey(kKeyMusic, music_);
    store->setBoolForKey(kKeyEffect, effect_);
    store->setIntegerForKey(kKeyDefaultBkMusic, defaultBkMusic_);
    store->setFloatForKey(kKeyMusicVolume, musicVolume_);
    store->setFloatForKey(kKeyEffectVolume, effectVolume_);
    store->flush();
}
