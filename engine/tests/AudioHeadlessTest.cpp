/*
 * Checks the audio engine's calls against a backend that records them instead of playing sound.
 * Each test drives the shared engine, then reads the recorder's log as text or as single events.
 * The engine owns the backend, so the recorder pointer is good only until another backend is set.
 * Volumes belong to the engine and carry over, which is why the fixture resets them and empties
 * the log before a test begins.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/HeadlessAudioBackend.h"

namespace {

using engine::AudioEngine;
using engine::HeadlessAudioBackend;
using platform_test::ScratchFiles;
using platform_test::writeFile;

class AudioHeadless : public ::testing::Test {
  protected:
    AudioHeadless() {
        auto backend = std::make_unique<HeadlessAudioBackend>();
        // The plain pointer is taken before ownership moves to the engine; afterwards the
        // unique_ptr is empty.
        recorder = backend.get();
        AudioEngine::setBackend(std::move(backend));
        audio->setBackgroundMusicVolume(1.0f);  // volumes outlive a backend
        audio->setEffectsVolume(1.0f);
        // Setting the volumes was itself recorded. Without this, those entries would lead every
        // log that the tests compare.
        recorder->clearEvents();
        // A few bytes are enough, as this backend decodes nothing; the file only has to exist so
        // that its event is not marked missing.
        writeFile(scratch.res("sound/effect/go.wav"), "RIFF");
        writeFile(scratch.res("sound/effect/gamewin.mp3"), "ID3");
    }
    // Takes the recorder out of the shared engine, so no later test reaches it.
    ~AudioHeadless() override { AudioEngine::setBackend(nullptr); }

    ScratchFiles scratch;
    AudioEngine* audio = AudioEngine::getInstance();
    HeadlessAudioBackend* recorder = nullptr;
};

TEST_F(AudioHeadless, EveryCallIsRecordedInOrderWithItsFile) {
    const unsigned go = audio->playEffect("sound/effect/go.wav");
    // Looped, with pitch 1, pan -0.5 and gain 0.8; the checks at the end look for these values.
    const unsigned loop = audio->playEffect("sound/effect/gamewin.mp3", true, 1.0f, -0.5f, 0.8f);
    // This file was never written. The call is still logged, with a "(missing)" mark.
    audio->playEffect("btnPress.mp3");
    audio->pauseEffect(loop);
    audio->resumeEffect(loop);
    audio->stopEffect(loop);
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopAllEffects();
    audio->preloadEffect("sound/effect/go.wav");
    audio->playBackgroundMusic("sound/effect/gamewin.mp3", true);
    audio->pauseBackgroundMusic();
    audio->resumeBackgroundMusic();
    audio->stopBackgroundMusic();

    EXPECT_NE(go, 0u);
    EXPECT_NE(loop, go);
    // Ids are put in from the returned values, so the test does not depend on where numbering
    // starts.
    EXPECT_EQ(recorder->describedEvents(), (std::vector<std::string>{
                                               "playEffect sound/effect/go.wav",
                                               "playEffect sound/effect/gamewin.mp3 loop",
                                               "playEffect btnPress.mp3 (missing)",
                                               "pauseEffect " + std::to_string(loop),
                                               "resumeEffect " + std::to_string(loop),
                                               "stopEffect " + std::to_string(loop),
                                               "pauseAllEffects",
                                               "resumeAllEffects",
                                               "stopAllEffects",
                                               "preloadEffect sound/effect/go.wav",
                                               "playMusic sound/effect/gamewin.mp3 loop",
                                               "pauseMusic",
                                               "resumeMusic",
                                               "stopMusic",
                                           }));
    // Index 1 is the second call, the looped effect. The text form leaves out pan, gain and pitch,
    // so they are read from the event itself.
    const auto& played = recorder->events()[1];
    EXPECT_EQ(played.id, loop);
    EXPECT_FLOAT_EQ(played.pan, -0.5f);
    EXPECT_FLOAT_EQ(played.gain, 0.8f);
    EXPECT_FLOAT_EQ(played.pitch, 1.0f);
}

TEST_F(AudioHeadless, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "nothing to resume";
    audio->playBackgroundMusic("sound/effect/gamewin.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    // Stop forgets the track, unlike pause: a resume afterwards has nothing to continue.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioHeadless, VolumesAreClampedKeptAndHandedToANewBackend) {
    audio->setBackgroundMusicVolume(1.5f);
    audio->setEffectsVolume(-0.2f);
    // Volumes are held between 0 and 1, so 1.5 becomes 1 and -0.2 becomes 0. The log shows that
    // the backend is given the clamped values too.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    audio->setBackgroundMusicVolume(0.25f);
    EXPECT_EQ(
        recorder->describedEvents(),
        (std::vector<std::string>{"musicVolume 1.00", "effectsVolume 0.00", "musicVolume 0.25"}));

    auto next = std::make_unique<HeadlessAudioBackend>();
    HeadlessAudioBackend* fresh = next.get();
    // The engine lets go of the old backend here, so recorder must not be used below this line.
    AudioEngine::setBackend(std::move(next));
    // A new backend is told the current volumes at once, music first, before anything plays.
    EXPECT_EQ(fresh->describedEvents(),
              (std::vector<std::string>{"musicVolume 0.25", "effectsVolume 0.00"}));
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.25f);
}

}  // namespace
