#pragma once
// The SDL2_mixer audio backend. Effect and music files are found through
// FileUtils; WAV and MP3 (and whatever else the mixer decodes). The device is
// opened on the first call that needs it; when it cannot be opened (no sound
// card, CI) one line is logged and every later call plays nothing. A missing
// or undecodable file logs one line (once per file) and plays nothing.
//
// Pitch is applied by resampling a copy of the effect (0.5 to 2.0; outside
// that range it is clamped).

#include <memory>

#include "engine/AudioBackend.h"

namespace engine {

enum class EffectState { Stopped, Playing, Paused };

class SdlAudioBackend final : public AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void pauseEffect(unsigned id) override;
    void resumeEffect(unsigned id) override;
    void stopEffect(unsigned id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;

    void playMusic(const std::string& file, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    bool isMusicPlaying() const override;
    void preloadMusic(const std::string& file) override;

    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    // For tests and diagnostics.
    EffectState effectState(unsigned id) const;
    // True once the device has been opened successfully.
    bool isDeviceOpen() const;

  private:
    struct Mixer;
    std::unique_ptr<Mixer> mixer_;
};

inline std::unique_ptr<AudioBackend> makeSdlAudioBackend() {
    return std::make_unique<SdlAudioBackend>();
}

}  // namespace engine
