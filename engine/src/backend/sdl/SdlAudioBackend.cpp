/*
 * Plays sound effects and music through SDL_mixer. The public methods are thin; the state sits in
 * Mixer, which opens the device on the first play or preload call and keeps decoded files by name
 * until they are unloaded or the device closes. Callers hold a number for an effect, and
 * channelOf() turns it back into a mixer channel while the effect lasts. A changed pitch is made
 * by resampling the decoded samples into a copy that belongs to the channel. Volumes set before
 * the device opens are stored and applied later.
 */
#include "engine/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
// These limits also bound the resampled copy: twice the source length at 0.5, half of it at 2.
constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;

// Maps 0..1 to the mixer's 0..128, so 0.5 gives 64. The clamp matters below zero too: SDL_mixer
// takes a negative volume as a query and would leave the old one in place.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A copy of a 16-bit chunk played faster (pitch > 1) or slower, by linear
// interpolation between neighbouring frames.
std::vector<Sint16> resampled(const Mix_Chunk& chunk, int channels, float pitch) {
    const auto* src = reinterpret_cast<const Sint16*>(chunk.abuf);
    const std::size_t frames = chunk.alen / (sizeof(Sint16) * channels);
    // 1000 frames at pitch 2 give 500, at pitch 0.5 they give 2000. With no whole frame in the
    // chunk this is 0 and the loop is skipped, so frames - 1 below cannot wrap around.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames) / pitch);
    std::vector<Sint16> out(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double pos = static_cast<double>(i) * pitch;
        // At pitch 1.5, output frame 3 reads position 4.5: i0 = 4, i1 = 5, t = 0.5, the mean of
        // the two frames. On the last source frame i1 stays at i0, so nothing past the buffer is
        // read.
        const auto i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
        const std::size_t i1 = std::min(i0 + 1, frames - 1);
        const double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a = src[i0 * channels + c];
            const double b = src[i1 * channels + c];
            out[i * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace

// Owns the device, the decoded files and the per-channel data. The channels vector has entries
// only after open() has succeeded, so code that indexes it must check the device first.
struct SdlAudioBackend::Mixer {
    enum class Device { Closed, Open, Failed };

    struct Channel {
        // Kept after the effect ends, until the next one starts on this channel; a match alone
        // does not mean it is still playing.
        unsigned id = 0;
        // The effect's own volume, stored so that setEffectsVolume() can scale it again.
        float gain = 1.0f;
        Mix_Chunk* pitched = nullptr;  // our resampled copy, freed once done
        // The samples behind pitched. Mix_QuickLoad_RAW does not copy them, so this must stay
        // unchanged until that chunk is freed.
        std::vector<Sint16> pitchedData;
    };

    Device device = Device::Closed;
    int frequency = 0;
    Uint16 format = 0;
    int outputChannels = 0;
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    std::unordered_map<std::string, Mix_Music*> musics;
    std::unordered_set<std::string> reportedFiles;  // each bad file is logged once
    std::vector<Channel> channels;
    unsigned nextId = 1;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    ~Mixer() { close(); }

    // Safe to call before each use: an open device returns at once, and a failed one is not tried
    // again, so the failure is logged only once.
    bool open() {
        if (device == Device::Open) return true;
        if (device == Device::Failed) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(SDL_GetError(), false);
        Mix_Init(MIX_INIT_MP3);  // WAV needs no decoder; a missing MP3 one shows per file
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_S16SYS, 2, 1024) != 0) {
            return fail(Mix_GetError(), true);
        }
        // The device's real format can differ from the request; resampling relies on these values.
        Mix_QuerySpec(&frequency, &format, &outputChannels);
        Mix_AllocateChannels(kChannels);
        channels.assign(kChannels, Channel{});
        Mix_VolumeMusic(mixerVolume(musicVolume));
        device = Device::Open;
        return true;
    }

    // subsystemUp tells whether SDL audio was already started and has to be shut down again. Since
    // that cleanup happens here, close() has nothing to do for a Failed device.
    bool fail(const char* why, bool subsystemUp) {
        logError(std::string("no audio device (") + why + "); sound is off");
        if (subsystemUp) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        device = Device::Failed;
        return false;
    }

    void close() {
        if (device != Device::Open) return;
        // Playback stops first, then chunks and music are freed, and only then does the device
        // close, so the mixer never reads freed samples.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& channel : channels) releasePitched(channel);
        for (auto& [name, chunk] : chunks) Mix_FreeChunk(chunk);
        for (auto& [name, music] : musics) Mix_FreeMusic(music);
        chunks.clear();
        musics.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device = Device::Closed;
    }

    // Null (and one log line per file) when the file is missing or cannot be
    // decoded; Load is Mix_LoadWAV or Mix_LoadMUS.
    template <typename T, typename Load>
    T* load(std::unordered_map<std::string, T*>& cache, const std::string& name, Load loadFile) {
        if (auto hit = cache.find(name); hit != cache.end()) return hit->second;
        // A name that failed once is not looked up again, which also saves the file search on
        // repeated calls.
        if (reportedFiles.count(name)) return nullptr;
        const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
        if (full.empty()) {
            reportedFiles.insert(name);
            logError("sound file not found: " + name);
            return nullptr;
        }
        T* loaded = loadFile(full.c_str());
        if (!loaded) {
            reportedFiles.insert(name);
            logError("cannot decode sound file " + full + ": " + Mix_GetError());
            return nullptr;
        }
        cache.emplace(name, loaded);
        return loaded;
    }

    Mix_Chunk* chunk(const std::string& name) {
        return load(chunks, name, [](const char* path) { return Mix_LoadWAV(path); });
    }
    Mix_Music* music(const std::string& name) {
        return load(musics, name, [](const char* path) { return Mix_LoadMUS(path); });
    }

    void releasePitched(Channel& channel) {
        if (!channel.pitched) return;
        Mix_FreeChunk(channel.pitched);  // halts the channel if it still plays it
        channel.pitched = nullptr;
        channel.pitchedData = {};
    }

    // Frees the resampled copies of effects that have finished.
    void reclaimFinished() {
        for (int ch = 0; ch < kChannels; ++ch) {
            if (channels[ch].pitched && !Mix_Playing(ch)) releasePitched(channels[ch]);
        }
    }

    // The channel that plays effect id, or -1 once it has finished.
    int channelOf(unsigned id) const {
        // 0 is what play() returns when nothing was started, and also the id of a channel not used
        // yet.
        if (device != Device::Open || id == 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch) {
            // Mix_Playing also counts paused channels, so a paused effect is still found and can
            // be resumed.
            if (channels[ch].id == id) return Mix_Playing(ch) ? ch : -1;
        }
        return -1;
    }

    unsigned play(const std::string& name, bool loop, float pitch, float pan, float gain) {
        if (!open()) return 0;
        reclaimFinished();
        Mix_Chunk* source = chunk(name);
        if (!source) return 0;
        const int ch = Mix_GroupAvailable(-1);
        if (ch < 0) return 0;  // every channel busy: this effect is dropped

        Channel& channel = channels[ch];
        // An effect may have ended after reclaimFinished() ran; its copy must go before
        // pitchedData is overwritten below.
        releasePitched(channel);
        Mix_Chunk* toPlay = source;
        pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
        // The resampler reads Sint16, so other device formats play unshifted. A pitch within 0.001
        // of 1 uses the cached chunk directly and needs no copy.
        if (std::fabs(pitch - 1.0f) > 1e-3f && format == AUDIO_S16SYS && source->alen > 0) {
            channel.pitchedData = resampled(*source, outputChannels, pitch);
            channel.pitched =
                Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(channel.pitchedData.data()),
                                  static_cast<Uint32>(channel.pitchedData.size() * sizeof(Sint16)));
            // If no chunk could be made around the copy, the effect plays at its normal pitch.
            if (channel.pitched) toPlay = channel.pitched;
        }
        // Volume and panning are set before the channel starts, so the first
        // samples already have them.
        channel.gain = gain;
        Mix_Volume(ch, mixerVolume(gain * effectsVolume));
        const float p = std::clamp(pan, -1.0f, 1.0f);
        // Panning only lowers the far side: pan 0 gives 255 and 255, pan 0.5 gives 128 left and
        // 255 right, pan 1 gives 0 and 255.
        Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p))),
                       static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p))));
        if (Mix_PlayChannel(ch, toPlay, loop ? -1 : 0) < 0) {
            releasePitched(channel);
            return 0;
        }
        channel.id = nextId++;
        // After the counter wraps, 0 is skipped because it means failure.
        if (nextId == 0) nextId = 1;
        return channel.id;
    }
};

SdlAudioBackend::SdlAudioBackend() : mixer_(std::make_unique<Mixer>()) {}
// Defined here, where Mixer is a complete type, as the unique_ptr needs in order to delete it.
SdlAudioBackend::~SdlAudioBackend() = default;

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    return mixer_->play(file, loop, pitch, pan, gain);
}

void SdlAudioBackend::pauseEffect(unsigned id) {
    if (const int ch = mixer_->channelOf(id); ch >= 0) Mix_Pause(ch);
}

void SdlAudioBackend::resumeEffect(unsigned id) {
    if (const int ch = mixer_->channelOf(id); ch >= 0) Mix_Resume(ch);
}

void SdlAudioBackend::stopEffect(unsigned id) {
    if (const int ch = mixer_->channelOf(id); ch >= 0) Mix_HaltChannel(ch);
}

void SdlAudioBackend::pauseAllEffects() {
    // A closed device is left closed: with nothing playing there is nothing to pause.
    if (isDeviceOpen()) Mix_Pause(-1);
}

void SdlAudioBackend::resumeAllEffects() {
    if (isDeviceOpen()) Mix_Resume(-1);
}

void SdlAudioBackend::stopAllEffects() {
    if (isDeviceOpen()) Mix_HaltChannel(-1);
}

void SdlAudioBackend::preloadEffect(const std::string& file) {
    if (mixer_->open()) mixer_->chunk(file);
}

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto& chunks = mixer_->chunks;
    const auto it = chunks.find(file);
    if (it == chunks.end()) return;
    // Pitched copies have their own chunk and samples, so effects playing from one go on.
    Mix_FreeChunk(it->second);  // halts the channels that play it
    chunks.erase(it);
}

void SdlAudioBackend::playMusic(const std::string& file, bool loop) {
    if (!mixer_->open()) return;
    Mix_Music* music = mixer_->music(file);
    if (!music) return;
    // Reached only once the new file has loaded; a missing or undecodable one leaves the current
    // music running.
    Mix_HaltMusic();
    if (Mix_PlayMusic(music, loop ? -1 : 0) != 0) {
        logError("cannot play music " + file + ": " + Mix_GetError());
    }
}

void SdlAudioBackend::pauseMusic() {
    if (isDeviceOpen()) Mix_PauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    if (isDeviceOpen()) Mix_ResumeMusic();
}

void SdlAudioBackend::stopMusic() {
    if (isDeviceOpen()) Mix_HaltMusic();
}

bool SdlAudioBackend::isMusicPlaying() const {
    // Mix_PlayingMusic stays true while music is paused, hence the second test.
    return isDeviceOpen() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlAudioBackend::preloadMusic(const std::string& file) {
    if (mixer_->open()) mixer_->music(file);
}

void SdlAudioBackend::setMusicVolume(float volume) {
    mixer_->musicVolume = volume;
    if (isDeviceOpen()) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    mixer_->effectsVolume = volume;
    if (!isDeviceOpen()) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        // Rescales running effects from their own gain: gain 0.5 at volume 0.5 gives 0.25, or 32
        // of 128. Idle channels are set as well, but play() sets them anew anyway.
        Mix_Volume(ch, mixerVolume(mixer_->channels[ch].gain * volume));
    }
}

EffectState SdlAudioBackend::effectState(unsigned id) const {
    const int ch = mixer_->channelOf(id);
    if (ch < 0) return EffectState::Stopped;
    return Mix_Paused(ch) ? EffectState::Paused : EffectState::Playing;
}

bool SdlAudioBackend::isDeviceOpen() const {
    return mixer_->device == Mixer::Device::Open;
}

}  // namespace engine
