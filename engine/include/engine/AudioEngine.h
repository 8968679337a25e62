#pragma once
// The simple audio player of the game: sound effects (once or looping, with
// pitch, pan and gain), one background music track, their volumes, pause and
// resume. It forwards to a backend chosen at start-up:
//
//   engine::AudioEngine::setBackend(engine::makeSdlAudioBackend());    // desktop
//   engine::AudioEngine::setBackend(std::make_unique<engine::HeadlessAudioBackend>());
//
// Without a call to setBackend the SDL2_mixer backend is used. Volumes are
// kept here (1.0 at start) and handed to every new backend. A missing file
// or a missing sound device never fails a caller: nothing plays.
//
// Main thread only.

#include <memory>
#include <string>

#include "engine/AudioBackend.h"

namespace engine {

class AudioEngine {
  public:
    static AudioEngine* getInstance();
    // Replaces the backend (the old one is released first, so its device is
    // closed). Null only releases it (the shell does so before SDL_Quit); a
    // later call then starts a new SDL2_mixer backend.
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend();

    // Returns the effect id, 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopEffect(unsigned id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);

    void playBackgroundMusic(const std::string& file, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying();
    void preloadBackgroundMusic(const std::string& file);

    // Clamped to 0..1.
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

  private:
    AudioEngine() = default;

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
