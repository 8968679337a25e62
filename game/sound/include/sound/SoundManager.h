#pragma once
// The game's sound switches and its sound effects on the match screens.
// Every sound goes through the engine's audio player. The game plays no
// background music of its own, so the default-music calls do nothing; the
// music switch is still kept and stored, as the sound panel shows it.
//
// Settings keys (engine settings store):
//   "bFirstPlay"     bool   the sound settings have been initialised
//   "bMusic"         bool   music switch (default true)
//   "bEffect"        bool   effects switch (default true)
//   "defaultbkMuics" int    default background music index (default 0)
//   "musicvolume"    float  music volume (default 0.0)
//   "effectvolume"   float  effect volume (default 0.0)
//
// A process-wide instance, made on first getInstance. Main thread only.

#include <string>

inline constexpr const char* kKeyFirstPlay = "bFirstPlay";
inline constexpr const char* kKeyMusic = "bMusic";
inline constexpr const char* kKeyEffect = "bEffect";
inline constexpr const char* kKeyDefaultBkMusic = "defaultbkMuics";
inline constexpr const char* kKeyMusicVolume = "musicvolume";
inline constexpr const char* kKeyEffectVolume = "effectvolume";

// The button sound of the match screen and its dialogs.
inline constexpr const char* kSoundButtonDown = "sound/effect/btndown.wav";

class SoundManager {
  public:
    static SoundManager* getInstance();
    // Drops the instance; the next getInstance reads the settings again, as
    // a new launch would.
    static void destroyInstance();

    // While set, playEffect plays nothing.
    bool getBombEffect() const { return bombEffect_; }
    void setBombEffect(bool bomb) { bombEffect_ = bomb; }
    bool getMusic() const { return music_; }
    void setMusic(bool on) { music_ = on; }
    bool getEffect() const { return effect_; }
    void setEffect(bool on) { effect_ = on; }
    const std::string& getStrMusicFile() const { return musicFile_; }
    void setStrMusicFile(const std::string& file) { musicFile_ = file; }
    int getDefaultBkMusic() const { return defaultBkMusic_; }
    void setDefaultBkMusic(int index) { defaultBkMusic_ = index; }
    // The volumes are kept and stored only; the audio player's own volumes
    // are left alone.
    float getMuiscVolume() const { return musicVolume_; }
    void setMuiscVolume(float volume) { musicVolume_ = volume; }
    void setMusicVolume(float volume) { musicVolume_ = volume; }
    float getEffectVolume() const { return effectVolume_; }
    void setEffectVolume(float volume) { effectVolume_ = volume; }
    void seteffectVolume(float volume) { effectVolume_ = volume; }

    // Plays the file once when effects are on and bomb effect is off.
    void playEffect(const std::string& file);
    // Plays the button sound once when effects are on.
    void playEffectBtn1();
    // Plays the file once at full gain, whatever the switches say.
    void playEffectWithVolume(const std::string& file);
    void pauseAllEffects();
    void resumAllEffects();
    void stopAllEffects();

    // Pause and resume the audio player's music when the music switch is on.
    void pauseBackgroudSound();
    void resumeBackgroundSound();
    void playBackgroundMusicWithVolume(const std::string& file, bool loop);
    // No background music: these do nothing.
    void PlayDefaultBackGround();
    void PlayDefaultBackGroundByChange();
    void playBackgroundMusic();
    void stopBackgroundSound();
    void pauseBackgroudSound(const std::string& name);
    void resumeBackgroundSound(const std::string& name);

    // Stores both switches, the default music index and both volumes under
    // their keys, then flushes the store.
    void flushValueToXml();

  private:
    SoundManager();

    bool bombEffect_ = false;
    bool music_ = true;
    bool effect_ = true;
    std::string musicFile_;
    int defaultBkMusic_ = 0;
    float musicVolume_ = 1.0f;
    float effectVolume_ = 1.0f;
};
