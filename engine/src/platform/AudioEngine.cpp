/*
 * Forwards effect and music calls from one shared AudioEngine to an AudioBackend, which is created
 * on first use unless setBackend supplied one. Volumes are held here as well as passed to the
 * backend, so that they survive a change of backend.
 */
#include "engine/AudioEngine.h"

#include <algorithm>

#include "engine/SdlAudioBackend.h"

namespace engine {

namespace {
float clampVolume(float volume) {
    return std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

// Takes ownership. After a null backend, the next call that needs one creates the SDL backend.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    AudioEngine* self = getInstance();
    self->backend_.reset();  // close the old device before a new one may open
    self->backend_ = std::move(backend);
    // A backend starts at full volume; tell it only what differs.
    if (self->backend_ && self->musicVolume_ != 1.0f) {
        self->backend_->setMusicVolume(self->musicVolume_);
    }
    if (self->backend_ && self->effectsVolume_ != 1.0f) {
        self->backend_->setEffectsVolume(self->effectsVolume_);
    }
}

AudioBackend* AudioEngine::backend() {
    // Going through setBackend also passes on volumes stored earlier.
    if (!backend_) setBackend(makeSdlAudioBackend());
    return backend_.get();
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                 float gain) {
    // pan is held to -1 to 1 and gain to 0 to 1, so a gain of 1.4 is sent as 1. File, loop and
    // pitch pass unchanged.
    return backend()->playEffect(file, loop, pitch, std::clamp(pan, -1.0f, 1.0f),
                                 clampVolume(gain));
}

void AudioEngine::pauseEffect(unsigned id) {
    backend()->pauseEffect(id);
}
void AudioEngine::resumeEffect(unsigned id) {
    backend()->resumeEffect(id);
}
void AudioEngine::stopEffect(unsigned id) {
    backend()->stopEffect(id);
}
void AudioEngine::pauseAllEffects() {
    backend()->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    backend()->resumeAllEffects();
}
void AudioEngine::stopAllEffects() {
    backend()->stopAllEffects();
}
void AudioEngine::preloadEffect(const std::string& file) {
    backend()->preloadEffect(file);
}
void AudioEngine::unloadEffect(const std::string& file) {
    backend()->unloadEffect(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    backend()->playMusic(file, loop);
}
void AudioEngine::pauseBackgroundMusic() {
    backend()->pauseMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    backend()->resumeMusic();
}
void AudioEngine::stopBackgroundMusic() {
    backend()->stopMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() {
    // Even this query creates the backend when there is none.
    return backend()->isMusicPlaying();
}
void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    backend()->preloadMusic(file);
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Stored before backend() is called, so that a backend created by this very call picks it up
    // in setBackend.
    musicVolume_ = clampVolume(volume);
    backend()->setMusicVolume(musicVolume_);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    backend()->setEffectsVolume(effectsVolume_);
}

}  // namespace engine
