#pragma once
// What the audio player needs from a sound system. Two backends exist:
// SdlAudioBackend (SDL2_mixer, the real one) and HeadlessAudioBackend (plays
// nothing, records every call for tests). File names are as the game gives
// them; a backend resolves them through FileUtils if it needs the bytes.
//
// Effect ids are never 0; 0 means "nothing is playing" (a missing file, no
// device, no free channel). Calls with an id that is no longer playing do
// nothing. Main thread only, like AudioEngine.

#include <string>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // pitch 1 is the recorded speed (a backend may clamp it), pan runs from
    // -1 (left) to 1 (right), gain from 0 to 1 on top of the effects volume.
    virtual unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                                float gain) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    // One music track at a time; playing another replaces it.
    virtual void playMusic(const std::string& file, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void preloadMusic(const std::string& file) = 0;

    // Volumes from 0 to 1; a new backend starts at 1.
    virtual void setMusicVolume(float volume) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
