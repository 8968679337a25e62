// The sound panel on a running scene: its look from the switches at set-up,
// and its two buttons flipping, showing and storing the switches.
#include "EngineFixture.h"
#include "SoundTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "sound/SoundLayer.h"

using namespace soundtest;
using engine::ui::Button;
using engine::ui::Helper;
using engine::ui::Widget;
using Lines = std::vector<std::string>;

namespace {

// The part of the play layout the panel needs: panel 1180 at (100, 900),
// the music button centred at (175, 960), the effects button at (325, 960),
// each with its off-marker on top; the top bar's sound button above.
const char* const kPlayLayout = R"({"name": "play", "children": [
  {"kind": "Button", "tag": 1007, "normal": "playui/btn_sound.png", "size": [100, 100],
   "pos": [650, 1200]},
  {"tag": 1180, "pos": [100, 900], "size": [300, 120], "children": [
    {"kind": "Button", "tag": 1181, "normal": "playui/sound/music.png", "size": [100, 100],
     "pos": [75, 60]},
    {"kind": "Button", "tag": 1182, "normal": "playui/sound/effect.png", "size": [100, 100],
     "pos": [225, 60]},
    {"kind": "Image", "tag": 1543, "image": "playui/sound/off.png", "pos": [75, 60]},
    {"kind": "Image", "tag": 1544, "image": "playui/sound/off.png", "pos": [225, 60]}
  ]}
]})";

// Screen positions are the panel's corner plus the button's place inside it: 100 + 75 = 175, 100 +
// 225 = 325 and 900 + 60 = 960. They have to change together with the layout above.
constexpr float kMusicX = 175, kEffectX = 325, kButtonY = 960;

// Joins the recorded audio calls of SoundFixture with the running scene of EngineTest. The tests
// rely on heard() handing over the calls since it was last asked, so a bare heard() discards what
// came before.
class SoundPanel : public SoundFixture, public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        play_ =
            engine::ui::GUIReader::getInstance()->widgetFromJsonString(kPlayLayout, "play.json");
        scene->addChild(play_);
        frame();
    }
    // The references are dropped while the engine still stands, so these members are not what
    // frees a widget after it is gone.
    void TearDown() override {
        panel_ = nullptr;
        play_ = nullptr;
        EngineTest::TearDown();
    }
    // One controller at a time, as on the match screen.
    void open() {
        if (panel_) scene->removeChild(panel_);
        panel_ = SoundLayer::create(play_);
        scene->addChild(panel_);
    }
    Button* button(int tag) { return Helper::seekWidgetByTag<Button>(play_, tag); }
    // The marker must exist, as the result is used unchecked. The test with the bare layout has no
    // markers and therefore compares the button's picture directly.
    bool markerShown(int tag) { return Helper::seekWidgetByTag(play_, tag)->isVisible(); }
    void expectMusicShown(bool on) {
        EXPECT_EQ(button(1181)->getNormalFile(),
                  on ? "playui/sound/music.png" : "playui/sound/music_an.png");
        EXPECT_EQ(markerShown(1543), !on);
    }
    void expectEffectShown(bool on) {
        EXPECT_EQ(button(1182)->getNormalFile(),
                  on ? "playui/sound/effect.png" : "playui/sound/effect_an.png");
        EXPECT_EQ(markerShown(1544), !on);
    }

    // The switch as the settings file on disk holds it now (a crash at this
    // moment keeps exactly this).
    bool storedOnDisk(const std::string& key, bool on) const {
        // The file is read and not the store, because the store would answer with the new value
        // even if it had never been flushed.
        const std::string text = platform_test::readFile(files_.data("settings.json"));
        // This matches the text exactly, indentation and line breaks included, so a change in how
        // the settings file is laid out fails these checks even when the value is right.
        const std::string entry =
            "\"" + key +
            "\": {\n      \"type\": \"bool\",\n      \"value\": " + (on ? "true" : "false") + "\n";
        return text.find(entry) != std::string::npos;
    }

    platform_test::LogCapture log_;  // the pictures do not exist here
    engine::RefPtr<Widget> play_;
    engine::RefPtr<SoundLayer> panel_;
};

TEST_F(SoundPanel, SetUpShowsTheSwitches) {
    open();
    EXPECT_EQ(panel_->getPanel(), Helper::seekWidgetByTag(play_, 1180));
    expectMusicShown(true);
    expectEffectShown(true);
    EXPECT_FLOAT_EQ(sound()->getMuiscVolume(), 1.0f);
    // One call in all: setting the music volume changes only a number in SoundManager and does not
    // reach the player.
    EXPECT_EQ(heard(), Lines{"resumeAllEffects"});

    // The setters leave the widgets alone; the new look comes from the constructor that the next
    // open() runs.
    sound()->setMusic(false);
    sound()->setEffect(false);
    open();
    expectMusicShown(false);
    expectEffectShown(false);
    EXPECT_FLOAT_EQ(sound()->getMuiscVolume(), 0.0f);
    EXPECT_EQ(heard(), Lines{"pauseAllEffects"});
}

TEST_F(SoundPanel, TheMusicButtonFlipsShowsAndStoresTheSwitch) {
    open();
    // Discards the resumeAllEffects of the opening, so the next check sees only what the tap
    // caused.
    heard();
    tap(kMusicX, kButtonY);
    // The click is the only call, since flipping the music switch does not touch the audio player.
    EXPECT_EQ(heard(), Lines{"playEffect sound/effect/btndown.wav"});
    EXPECT_FALSE(sound()->getMusic());
    expectMusicShown(false);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check; the second half swaps both.
    EXPECT_FALSE(settings()->getBoolForKey(kKeyMusic, true));
    EXPECT_TRUE(storedOnDisk(kKeyMusic, false));
    expectEffectShown(true);

    tap(kMusicX, kButtonY);
    EXPECT_TRUE(sound()->getMusic());
    expectMusicShown(true);
    EXPECT_TRUE(settings()->getBoolForKey(kKeyMusic, false));
    EXPECT_TRUE(storedOnDisk(kKeyMusic, true));
}

TEST_F(SoundPanel, TheEffectsButtonPausesFlipsShowsAndStoresTheSwitch) {
    open();
    heard();
    tap(kEffectX, kButtonY);
    // The order matters: the press clicks while effects are still on, then the release pauses
    // them.
    EXPECT_EQ(heard(), (Lines{"playEffect sound/effect/btndown.wav", "pauseAllEffects"}));
    EXPECT_FALSE(sound()->getEffect());
    expectEffectShown(false);
    EXPECT_FALSE(settings()->getBoolForKey(kKeyEffect, true));
    EXPECT_TRUE(storedOnDisk(kKeyEffect, false));

    // Effects are off now: no button sound on the press that turns them on.
    tap(kEffectX, kButtonY);
    EXPECT_EQ(heard(), Lines{"resumeAllEffects"});
    EXPECT_TRUE(sound()->getEffect());
    expectEffectShown(true);
    EXPECT_TRUE(settings()->getBoolForKey(kKeyEffect, false));
    EXPECT_TRUE(storedOnDisk(kKeyEffect, true));
    expectMusicShown(true);
}

// The game plays effects only: the top bar's sound button shows it muted
// while they are off.
TEST_F(SoundPanel, TheTopBarSoundButtonShowsWhetherTheGameIsMuted) {
    auto topBar = [&] { return button(SoundLayer::kTopBarButtonTag)->getNormalFile(); };
    open();
    EXPECT_EQ(topBar(), "playui/btn_sound.png");
    tap(kMusicX, kButtonY);
    // The music switch has no say in this picture; only showEffect changes it.
    EXPECT_EQ(topBar(), "playui/btn_sound.png");
    tap(kEffectX, kButtonY);
    EXPECT_EQ(topBar(), "playui/btn_sound_off.png");
    // The pressed picture has to follow too, or the button would show the unmuted look while held
    // down.
    EXPECT_EQ(button(SoundLayer::kTopBarButtonTag)->getPressedFile(), "playui/btn_sound_off_press.png");
    tap(kEffectX, kButtonY);
    EXPECT_EQ(topBar(), "playui/btn_sound.png");
    EXPECT_EQ(button(SoundLayer::kTopBarButtonTag)->getPressedFile(), "playui/btn_sound_press.png");
}

TEST_F(SoundPanel, AMatchScreenOpenedWithTheEffectsOffShowsTheTopBarMuted) {
    // Switched off before the controller exists, so no tap is involved. The layout starts with the
    // "on" picture, which means the constructor must have replaced it.
    sound()->setEffect(false);
    open();
    EXPECT_EQ(button(SoundLayer::kTopBarButtonTag)->getNormalFile(), "playui/btn_sound_off.png");
}

TEST_F(SoundPanel, AReleaseOutsideChangesNothing) {
    open();
    touch(engine::EventDispatcher::TouchPhase::Began, kMusicX, kButtonY);
    // The point (600, 200) lies outside the panel and the top bar button, so the button does not
    // report an ended touch and the switch stays on.
    touch(engine::EventDispatcher::TouchPhase::Ended, 600, 200);
    EXPECT_TRUE(sound()->getMusic());
    expectMusicShown(true);
}

TEST_F(SoundPanel, TheLayoutOutlivesTheController) {
    open();
    scene->removeChild(panel_);
    // The scene and this member each hold a reference; both must go before the destructor runs and
    // takes the handlers off the buttons.
    panel_ = nullptr;
    heard();
    tap(kMusicX, kButtonY);
    tap(kEffectX, kButtonY);
    // Not even the click is heard, which shows that the press no longer reaches a handler.
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(sound()->getMusic());
    EXPECT_TRUE(sound()->getEffect());
}

TEST_F(SoundPanel, AMissingPanelIsReportedAndTheRestStillWorks) {
    // Only the music button is there, without a panel around it, so the constructor has to search
    // the whole layout. It sits at (175, 960), where the usual tap lands.
    auto bare = engine::ui::GUIReader::getInstance()->widgetFromJsonString(
        R"({"children": [{"kind": "Button", "tag": 1181, "size": [100, 100], "pos": [175, 960]}]})",
        "bare.json");
    scene->removeChild(play_);
    scene->addChild(bare);
    // Both open() and button() work on play_, so it must point to the bare layout before the
    // controller is made.
    play_ = bare;
    frame();
    open();
    EXPECT_EQ(panel_->getPanel(), nullptr);
    EXPECT_FALSE(log_.errors().empty());
    tap(kMusicX, kButtonY);
    EXPECT_FALSE(sound()->getMusic());
    EXPECT_EQ(button(1181)->getNormalFile(), "playui/sound/music_an.png");
}

}  // namespace
