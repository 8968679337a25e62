// Every picture and sound the game's screens ask for by name is in the
// manifests, in a folder on the search path, drawn for every language when
// it carries words. A dropped or misspelt entry shows up here rather than
// as a placeholder on screen.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "Manifest.h"
#include "sound/SoundManifest.h"

namespace assetgen {
namespace {

// The folder comes from a macro that the build has to define as a string literal.
const std::string kAssets = ASSETGEN_ASSETS_DIR;

// Names are compared whole, including subfolder and extension, but without the resource folder or
// language. A name added to the screens has to be added here by hand to be covered.
const char* const kGamePictures[] = {
    // start screen and first-start guide
    "fivaraOnline_startLayer/startBg.png",
    "fivaraOnline_startLayer/btn_feedback.png",
    "newer/lappover.png",
    "guide/1.jpg",
    "guide/2.jpg",
    "guide/3.jpg",
    "guide/4.jpg",
    "guide/5.jpg",
    "guide/6.jpg",
    "guide/7.jpg",
    "guide/8.jpg",
    "guide/9.jpg",
    "guide/10.jpg",
    "guide/lappover.png",
    // match screen
    "playui/bg.jpg",
    "playui/black.png",
    "playui/white.png",
    "playui/sel.png",
    "playui/black_img.png",
    "playui/white_img.png",
    "playui/handcut.png",
    "playui/level/level1.png",
    "playui/level/level2.png",
    "playui/level/level3.png",
    "playui/level/level4.png",
    "playui/level/level5.png",
    "playui/level/level6.png",
    "playui/level/level7.png",
    "challenge/answer.png",
    "fivaraOnline_playLayer/img_heng.png",
    "fivaraOnline_playLayer/img_shu.png",
    "fivaraOnline_playLayer/img_guangquan1.png",
    "fivaraOnline_playLayer/img_gou.png",
    // sound panel
    "playui/sound/music.png",
    "playui/sound/music_an.png",
    "playui/sound/effect.png",
    "playui/sound/effect_an.png",
    // hub, level choice, menu, results
    "startui/bk.jpg",
    "playui/level/sellevel/bk.jpg",
    "challenge/setup/level1.png",
    "challenge/setup/level2.png",
    "challenge/setup/level3.png",
    "challenge/setup/level4.png",
    "challenge/setup/level5.png",
    "challenge/setup/level6.png",
    "challenge/setup/level7.png",
    "menu/falldown.png",
    "menu/falldown_an.png",
    "menu/move.png",
    "menu/move_an.png",
    "menu/close.png",
    "menu/close_an.png",
    "menu/open.png",
    "menu/open_an.png",
    "gameover/ok.png",
    "gameover/highlevel.png",
    "gameover/fail.png",
    "gameover/kuzhi.png",
    "gameover/blk_win.png",
    "gameover/wht_win.png",
    "gameover/win.png",
    "gameover/taohua.png",
    "gameover/taohua1.png",
    "gameover/same.png",
    // puzzles and records
    "challenge/setup/bottom.jpg",
    "challenge/bk.png",
    "challenge/model/smallbk.png",
    "challenge/model/smallbks.png",
    "challenge/model/ok.png",
    "herorank/zhanji.png",
    "herorank/ccml.png",
    "herorank/dtrs.png",
    "herorank/lhcq.png",
    "herorank/csrh.png",
    "herorank/asqx.png",
    "herorank/dfzj.png",
    "herorank/trhy.png",
    "herorank/tiao.png",
    "herorank/number.png",
};

// Matched against the file field of the sound entries, so a change from .wav to .mp3 in the
// manifest must be repeated here.
const char* const kGameSounds[] = {
    "sound/effect/go.wav",
    "sound/effect/btndown.wav",
    "sound/effect/gamewin.mp3",
    "sound/effect/gameover.mp3",
    "sound/effect/gamedraw.mp3",
    "movePieces.mp3",
    "btnPress.mp3",
    "wuzilianzhu.mp3",
};

// Loading alone already fails on an invalid entry. The test then collects, for each written name,
// the languages it exists in, and looks up the screens' names in that map.
TEST(GameManifests, HoldEveryPictureTheScreensName) {
    const auto m = loadPictureManifest(kAssets + "/pictures.json");
    ASSERT_TRUE(m.ok()) << m.error();
    // name -> languages it is written for ("pub" for plain pictures)
    std::map<std::string, std::set<std::string>> written;
    for (const auto& e : m->pictures)
        for (const auto& out : e.outputs()) {
            // An output tells its state, not its bare name: "normal" stands for the entry's own
            // file, and another state such as "pressed" is looked up in variants, where at throws
            // if it is absent.
            const auto& name = out.state == "normal" ? e.file : e.variants.at(out.state);
            written[name].insert(out.language.empty() ? "pub" : out.language);
        }
    for (const char* name : kGamePictures) {
        // Checked before the operator[] below, which would insert an empty set for a missing name.
        // Being an ASSERT, it ends the test at the first missing picture.
        ASSERT_TRUE(written.count(name)) << name << " is not in the manifest";
        const auto& langs = written[name];
        // The set must be exactly one or the other. A picture with only zh and ft fails, and so
        // does a name that is plain in one entry and worded in another.
        EXPECT_TRUE(langs == std::set<std::string>{"pub"} ||
                    langs == (std::set<std::string>{"zh", "ft", "ja"}))
            << name;
    }
}

// Covers the whole manifest, not just the listed names, and counts outputs per state, so a pressed
// look cannot make up for a language missing from the normal one.
TEST(GameManifests, WordedPicturesAreDrawnForEveryLanguage) {
    const auto m = loadPictureManifest(kAssets + "/pictures.json");
    ASSERT_TRUE(m.ok()) << m.error();
    for (const auto& e : m->pictures) {
        std::map<std::string, int> perState;
        for (const auto& out : e.outputs()) {
            // A worded entry must give a language on each output, a plain one on none.
            EXPECT_EQ(out.language.empty(), !e.worded) << e.file;
            perState[out.state]++;
        }
        // A worded button with a pressed look has six outputs, counted as three for each state; a
        // plain picture has one per state.
        for (const auto& [state, count] : perState) EXPECT_EQ(count, e.worded ? 3 : 1) << e.file;
    }
}

// Only the names are compared; the recipes are checked by the loader but nothing is synthesised.
TEST(GameManifests, HoldEverySoundTheGamePlays) {
    const auto m = loadSoundManifest(kAssets + "/sounds.json");
    ASSERT_TRUE(m.ok()) << m.error();
    std::set<std::string> files;
    for (const auto& s : m->sounds) files.insert(s.file);
    // EXPECT lets the loop go on, so one run lists all missing sounds.
    for (const char* name : kGameSounds) EXPECT_TRUE(files.count(name)) << name;
}

}  // namespace
}  // namespace assetgen
