// The sound switches across launches, the effect calls and what they pass to
// the audio player, and the stand-alone effects that follow "fivara_sound".
#include "SoundTestSupport.h"
#include "sound/SoundEffects.h"

using namespace soundtest;
using Lines = std::vector<std::string>;

namespace {

// GoogleTest builds a new object of this class for each TEST_F, so SoundFixture's constructor and
// destructor bracket each test without SetUp or TearDown.
class SoundManagerTest : public SoundFixture, public ::testing::Test {};

TEST_F(SoundManagerTest, FirstLaunchTurnsEverythingOnAndMarksTheStore) {
    SoundManager* s = sound();
    EXPECT_TRUE(s->getMusic());
    EXPECT_TRUE(s->getEffect());
    EXPECT_FALSE(s->getBombEffect());
    EXPECT_EQ(s->getStrMusicFile(), "");
    EXPECT_EQ(s->getDefaultBkMusic(), 0);
    // Both volumes read 1.0 on the first launch only;
    // ALaterLaunchWithoutStoredValuesUsesTheDefaults expects 0.0 from the same getters.
    EXPECT_FLOAT_EQ(s->getMuiscVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s->getEffectVolume(), 1.0f);
    // Written to disk at once: a relaunch reads it even without a flush.
    EXPECT_NE(platform_test::readFile(settings()->getFilePath()).find("bFirstPlay"),
              std::string::npos);
    EXPECT_TRUE(settings()->getBoolForKey(kKeyFirstPlay));
    EXPECT_TRUE(heard().empty());
}

TEST_F(SoundManagerTest, StoredSwitchesHoldAfterARelaunch) {
    sound()->setEffect(false);
    sound()->setMusic(false);
    sound()->setDefaultBkMusic(2);
    // 0.25 and 0.5 differ from each other and from the defaults 1.0 and 0.0, so swapped keys or a
    // fallback would fail the checks below.
    sound()->setMusicVolume(0.25f);
    sound()->seteffectVolume(0.5f);
    // Saves before relaunch() destroys both instances, so the checks below read stored values and
    // not ones left in memory.
    sound()->flushValueToXml();
    relaunch();

    EXPECT_FALSE(sound()->getEffect());
    EXPECT_FALSE(sound()->getMusic());
    EXPECT_EQ(sound()->getDefaultBkMusic(), 2);
    EXPECT_FLOAT_EQ(sound()->getMuiscVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound()->getEffectVolume(), 0.5f);
    // With effects off, neither the button nor the stone sound plays.
    sound()->playEffectBtn1();
    sound()->playEffect(kSoundStone);
    EXPECT_TRUE(heard().empty());
}

TEST_F(SoundManagerTest, ALaterLaunchWithoutStoredValuesUsesTheDefaults) {
    sound();  // the first launch marks the store only
    relaunch();
    EXPECT_TRUE(sound()->getMusic());
    EXPECT_TRUE(sound()->getEffect());
    // An unstored volume falls back to 0, while the unstored switches above still read as on.
    EXPECT_FLOAT_EQ(sound()->getMuiscVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound()->getEffectVolume(), 0.0f);
}

TEST_F(SoundManagerTest, BombEffectSilencesPlayEffectOnly) {
    sound()->playEffect(kSoundStone);
    // heard() also clears the recording, so the empty check after setBombEffect(true) covers only
    // the two calls made since.
    EXPECT_EQ(heard(), Lines{"playEffect sound/effect/go.wav"});
    sound()->setBombEffect(true);
    sound()->playEffect(kSoundStone);
    sound()->playEffect(kSoundGameWon);
    EXPECT_TRUE(heard().empty());
    // The button sound ignores the bomb switch, though setEffect(false) silences it.
    sound()->playEffectBtn1();
    EXPECT_EQ(heard(), Lines{"playEffect sound/effect/btndown.wav"});
}

TEST_F(SoundManagerTest, PlayEffectWithVolumeIgnoresTheSwitches) {
    sound()->setEffect(false);
    sound()->setBombEffect(true);
    sound()->playEffectWithVolume(kSoundGameDrawn);
    // ASSERT rather than EXPECT: the test must stop here if nothing was recorded, before
    // events()[0] indexes an empty list.
    ASSERT_EQ(audio_->events().size(), 1u);
    const engine::AudioEvent& e = audio_->events()[0];
    EXPECT_EQ(e.file, kSoundGameDrawn);
    EXPECT_FALSE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 1.0f);
    EXPECT_FLOAT_EQ(e.pan, 0.0f);
    EXPECT_FLOAT_EQ(e.gain, 1.0f);
}

TEST_F(SoundManagerTest, PassThroughsAndTheMusicCalls) {
    SoundManager* s = sound();
    s->pauseAllEffects();
    s->resumAllEffects();
    s->stopAllEffects();
    s->pauseBackgroudSound();
    s->resumeBackgroundSound();
    s->playBackgroundMusicWithVolume("sound/music/any.mp3", true);
    // The extra parentheses keep the macro from splitting the braced list at its commas; a
    // one-element Lines needs none.
    EXPECT_EQ(heard(), (Lines{"pauseAllEffects", "resumeAllEffects", "stopAllEffects", "pauseMusic",
                              "resumeMusic", "playMusic sound/music/any.mp3 loop"}));

    // No background music of its own; with music off nothing is paused.
    s->PlayDefaultBackGround();
    s->PlayDefaultBackGroundByChange();
    s->playBackgroundMusic();
    s->stopBackgroundSound();
    s->pauseBackgroudSound("bk");
    s->resumeBackgroundSound("bk");
    // With music on, the same two calls without an argument were recorded above as pauseMusic and
    // resumeMusic.
    s->setMusic(false);
    s->pauseBackgroudSound();
    s->resumeBackgroundSound();
    EXPECT_TRUE(heard().empty());
}

TEST_F(SoundManagerTest, StandAloneEffectsFollowFivaraSoundOnly) {
    auto playAll = [] {
        btnPressSound();
        movePieceSound();
        wuzilianzhuSound();
        // Five results go in, but the expected list holds only three game-over sounds, so two of
        // the results must play nothing.
        for (int result : {-1, 0, 1, 2, 3}) gameOverSound(result);
    };
    const Lines all{"playEffect btnPress.mp3",
                    "playEffect movePieces.mp3",
                    "playEffect wuzilianzhu.mp3",
                    "playEffect sound/effect/gameover.mp3",
                    "playEffect sound/effect/gamewin.mp3",
                    "playEffect sound/effect/gamedraw.mp3"};
    // The match switches do not matter to them.
    sound()->setEffect(false);
    sound()->setBombEffect(true);
    playAll();
    EXPECT_EQ(heard(), all);

    // Changed without a relaunch, so the effects must pick up the new value within the same run.
    settings()->setBoolForKey(kKeyFivaraSound, false);
    // Both match switches now allow sound, so the silence checked below can come only from
    // kKeyFivaraSound.
    sound()->setEffect(true);
    sound()->setBombEffect(false);
    playAll();
    EXPECT_TRUE(heard().empty());
}

}  // namespace
