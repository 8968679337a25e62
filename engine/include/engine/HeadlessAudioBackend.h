#pragma once
// The audio backend of the headless shell and of tests: it plays nothing and
// records every call, in order, so a test can assert what would have been
// heard. Effects "finish" at once, but their ids stay valid for pause,
// resume and stop calls, which are recorded like the rest.

#include <string>
#include <vector>

#include "engine/AudioBackend.h"

namespace engine {

struct AudioEvent {
    enum class Kind {
        PlayEffect,
        PauseEffect,
        ResumeEffect,
        StopEffect,
        PauseAllEffects,
        ResumeAllEffects,
        StopAllEffects,
        PreloadEffect,
        UnloadEffect,
        PlayMusic,
        PauseMusic,
        ResumeMusic,
        StopMusic,
        PreloadMusic,
        MusicVolume,
        EffectsVolume,
    };
    Kind kind;
    std::string file;  // as the game named it, for calls that take a file
    unsigned id = 0;   // the effect id, for effect calls
    bool loop = false;
    float pitch = 1.0f, pan = 0.0f, gain = 1.0f;
    float volume = 0.0f;  // for the volume calls
    bool found = false;   // whether FileUtils finds the file

    // One short line, e.g. "playEffect sound/effect/go.wav" or "pauseEffect 3";
    // a looping play adds " loop", a file that is not found adds " (missing)".
    std::string describe() const;
};

class HeadlessAudioBackend final : public AudioBackend {
  public:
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
    bool isMusicPlaying() const override { return musicPlaying_; }
    void preloadMusic(const std::string& file) override;

    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

    const std::vector<AudioEvent>& events() const { return events_; }
    // describe() of every event, in order.
    std::vector<std::string> describedEvents() const;
    void clearEvents() { events_.clear(); }

  private:
    void record(AudioEvent event);
    AudioEvent fileEvent(AudioEvent::Kind kind, const std::string& file) const;

    std::vector<AudioEvent> events_;
    unsigned nextId_ = 1;
    bool musicLoaded_ = false;
    bool musicPlaying_ = false;
};

}  // namespace engine
