/*
 * Runs the SDL backend on SDL's dummy driver, with sound files made on the spot. The helpers build
 * a WAV tone and a silent MP3 byte by byte, and the fixture writes them to scratch files beside
 * two that cannot be decoded. Each test makes its own backend and a log capture, then checks
 * states, ids and the number of error lines. The driver is picked through the environment, so it
 * has to be set before a backend opens its device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>

#include "PlatformTestSupport.h"
#include "engine/SdlAudioBackend.h"

namespace {

using engine::EffectState;
using engine::SdlAudioBackend;
using platform_test::LogCapture;
using platform_test::ScratchFiles;
using platform_test::writeFile;

// Writes the lowest byte first, as WAV needs: 22050 is 0x5622, so four bytes come out as 22 56 00
// 00.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// A mono 16-bit PCM WAV file with a sine tone.
std::string sineWav(double seconds, int rate = 22050) {
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = "RIFF";
    // The size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data header, then two bytes per sample. Three seconds at 22050 are 66150 samples, which
    // gives 132336.
    putLe(wav, 36 + samples * 2, 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);
    putLe(wav, 1, 2);  // PCM
    putLe(wav, 1, 2);  // mono
    putLe(wav, rate, 4);
    // Bytes per second: one channel of two-byte samples. The next field, also 2, is the size of
    // one sample frame.
    putLe(wav, rate * 2, 4);
    putLe(wav, 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        const double v = std::sin(2 * M_PI * 440.0 * i / rate) * 12000;
        // Going through int16_t first keeps negative samples in two's complement: -1 is written as
        // FF FF. Converting a negative double straight to an unsigned type would be undefined.
        putLe(wav, static_cast<uint16_t>(static_cast<int16_t>(v)), 2);
    }
    return wav;
}

// MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz, mono) whose side information
// and main data are all zero: a valid stream of silence.
std::string silentMp3(int frames) {
    std::string mp3;
    for (int f = 0; f < frames; ++f) {
        // The length is given so the string takes exactly these four header bytes.
        mp3 += std::string("\xFF\xFB\x90\xC0", 4);
        // A frame is 144 * 128000 / 44100 bytes, 417 when rounded down, and the header has used
        // four. The 120 frames of the fixture last about 3.1 s, as each holds 1152 samples.
        mp3 += std::string(417 - 4, '\0');
    }
    return mp3;
}

class AudioSdl : public ::testing::Test {
  protected:
    AudioSdl() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // tests stay silent
        writeFile(scratch.res("sound/tone.wav"), sineWav(3.0));
        writeFile(scratch.res("sound/silence.mp3"), silentMp3(120));
        writeFile(scratch.res("sound/broken.wav"), "RIFF\x10\0\0\0WAVEjunkjunk");
        writeFile(scratch.res("sound/noise.mp3"), std::string(2000, 'x'));
    }
    // One test switches to a driver that does not exist; this puts the silent one back for
    // whatever runs next.
    ~AudioSdl() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }

    ScratchFiles scratch;
};

TEST_F(AudioSdl, EffectsPlayPauseResumeAndStop) {
    SdlAudioBackend audio;
    LogCapture log;
    // The effects loop, so none can run out by itself while the states are checked.
    const unsigned tone = audio.playEffect("sound/tone.wav", true, 1.0f, 0.0f, 1.0f);
    const unsigned mp3 = audio.playEffect("sound/silence.mp3", true, 1.0f, 0.5f, 0.5f);
    const unsigned fast = audio.playEffect("sound/tone.wav", true, 2.0f, -1.0f, 1.0f);
    ASSERT_TRUE(audio.isDeviceOpen());
    ASSERT_NE(tone, 0u);
    ASSERT_NE(mp3, 0u);
    ASSERT_NE(fast, 0u);
    // The message is built only when the check fails, so errors()[0] is not read from an empty
    // list.
    EXPECT_TRUE(log.errors().empty()) << log.errors()[0];

    EXPECT_EQ(audio.effectState(tone), EffectState::Playing);
    audio.pauseEffect(tone);
    EXPECT_EQ(audio.effectState(tone), EffectState::Paused);
    // Pausing by id must leave the other effects playing.
    EXPECT_EQ(audio.effectState(mp3), EffectState::Playing);
    audio.resumeEffect(tone);
    EXPECT_EQ(audio.effectState(tone), EffectState::Playing);
    audio.stopEffect(fast);
    EXPECT_EQ(audio.effectState(fast), EffectState::Stopped);

    audio.pauseAllEffects();
    EXPECT_EQ(audio.effectState(tone), EffectState::Paused);
    EXPECT_EQ(audio.effectState(mp3), EffectState::Paused);
    audio.resumeAllEffects();
    EXPECT_EQ(audio.effectState(mp3), EffectState::Playing);
    audio.stopAllEffects();
    EXPECT_EQ(audio.effectState(tone), EffectState::Stopped);
    EXPECT_EQ(audio.effectState(mp3), EffectState::Stopped);

    // An old id never reaches the effect that took over its channel.
    const unsigned again = audio.playEffect("sound/tone.wav", true, 1.0f, 0.0f, 1.0f);
    // Ids are not reused even when a channel is. Pausing the stopped tone by its old id therefore
    // cannot touch the new effect.
    EXPECT_NE(again, tone);
    audio.pauseEffect(tone);
    EXPECT_EQ(audio.effectState(again), EffectState::Playing);
}

TEST_F(AudioSdl, MusicPlaysPausesResumesAndStops) {
    SdlAudioBackend audio;
    LogCapture log;
    // Both formats go through the same steps, since each needs its own decoder.
    for (const char* file : {"sound/tone.wav", "sound/silence.mp3"}) {
        SCOPED_TRACE(file);
        audio.playMusic(file, true);
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.pauseMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
        audio.resumeMusic();
        EXPECT_TRUE(audio.isMusicPlaying());
        audio.stopMusic();
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    // Set while no music plays; the next track must still start without an error.
    audio.setMusicVolume(0.3f);
    audio.playMusic("sound/tone.wav", false);
    EXPECT_TRUE(audio.isMusicPlaying());
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(AudioSdl, AMissingOrUndecodableFilePlaysNothingAndIsReportedOnce) {
    SdlAudioBackend audio;
    LogCapture log;
    // Twelve failing calls over three rounds, but only four error lines: a file is reported the
    // first time it fails and then stays quiet.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(audio.playEffect("sound/missing.wav", false, 1.0f, 0.0f, 1.0f), 0u);
        EXPECT_EQ(audio.playEffect("sound/broken.wav", false, 1.0f, 0.0f, 1.0f), 0u);
        audio.preloadEffect("sound/noise.mp3");
        audio.playMusic("sound/missing.mp3", true);
        EXPECT_FALSE(audio.isMusicPlaying());
    }
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 4u);
    // The lines come in the order of the first round, and preloading reports a bad file just as
    // playing does.
    EXPECT_NE(errors[0].find("sound/missing.wav"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("broken.wav"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("noise.mp3"), std::string::npos) << errors[2];
    EXPECT_NE(errors[3].find("sound/missing.mp3"), std::string::npos) << errors[3];
    EXPECT_NE(audio.playEffect("sound/tone.wav", false, 1.0f, 0.0f, 1.0f), 0u)
        << "good files still play";
}

TEST_F(AudioSdl, WithoutADeviceEverythingIsSilentAfterOneLine) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The bad driver name is already in place, so the backend meets it whenever it tries to open
    // the device.
    SdlAudioBackend audio;
    LogCapture log;
    EXPECT_EQ(audio.playEffect("sound/tone.wav", true, 1.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(audio.playEffect("sound/tone.wav", false, 1.5f, 0.0f, 1.0f), 0u);
    audio.preloadEffect("sound/tone.wav");
    // No id was handed out, as both plays returned 0. Calls with an unknown id, or for all
    // effects, must simply do nothing.
    audio.pauseEffect(1);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.playMusic("sound/silence.mp3", true);
    audio.pauseMusic();
    audio.resumeMusic();
    audio.setEffectsVolume(0.5f);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(audio.isDeviceOpen());
    // Every call above goes without a device, yet the failure is logged once and not per call.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("sound is off"), std::string::npos);
}

}  // namespace
