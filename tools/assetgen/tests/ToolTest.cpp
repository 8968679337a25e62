// The tool as the build runs it: what it writes, where, and what a bad
// manifest leaves behind (nothing new, and the previous set untouched).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ToolRun.h"
#include "sound/Wav.h"

namespace assetgen {
namespace {

using testing::filesUnder;
using testing::imageSize;
using testing::runAssetgen;
using testing::ScratchDir;
namespace fs = std::filesystem;

// Covers both path layouts: the button has words in three languages and a pressed variant, giving
// 3 * 2 = 6 files, while the other three pictures have no words and give one file each.
const char* kSmallSet = R"({"pictures": [
  {"file": "common/btn_ok.png", "folder": "PublicRes", "kind": "button", "size": [240, 90],
   "comment": "ok", "label": {"zh": "确定", "ft": "確定", "ja": "OK"},
   "variants": {"pressed": "common/btn_ok_press.png"}},
  {"file": "playui/bg.jpg", "folder": "res-fivara-skin4", "kind": "background", "size": [72, 128],
   "scene": "cloth", "comment": "match background"},
  {"file": "herorank/number.png", "folder": "res-fivara-skin4", "kind": "digits", "size": [420, 65],
   "glyph": [42, 65], "comment": "digits"},
  {"file": "fivaraOnline_playLayer/img_gou.png", "folder": "res-fivaraOnline-skin2", "kind": "icon",
   "size": [68, 68], "glyph": "check", "background": "bevel", "comment": "confirm"}
]})";

// Reads the raw bytes, so two pictures can be compared exactly. A file that can't be opened reads
// as an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(AssetgenTool, WritesEveryPictureAtItsSizeInTheRightFolders) {
    ScratchDir dir;
    const auto manifest = dir.write("pictures.json", kSmallSet);
    // A subfolder of the scratch folder, so that the manifest and the captured stderr.txt don't
    // turn up when the output is listed.
    const auto out = dir.path() / "res";
    const auto r =
        runAssetgen({"--pictures", manifest.string(), "--out", out.string()}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    struct Expect {
        const char* path;
        int w, h;
    };
    // Paths are the entry's folder, then a language or pub, then its file name. The pressed
    // variant follows the same rule as the normal picture and keeps its size.
    const Expect expected[] = {
        {"PublicRes/zh/common/btn_ok.png", 240, 90},
        {"PublicRes/ft/common/btn_ok.png", 240, 90},
        {"PublicRes/ja/common/btn_ok.png", 240, 90},
        {"PublicRes/zh/common/btn_ok_press.png", 240, 90},
        {"PublicRes/ft/common/btn_ok_press.png", 240, 90},
        {"PublicRes/ja/common/btn_ok_press.png", 240, 90},
        {"res-fivara-skin4/pub/playui/bg.jpg", 72, 128},
        {"res-fivara-skin4/pub/herorank/number.png", 420, 65},
        {"res-fivaraOnline-skin2/pub/fivaraOnline_playLayer/img_gou.png", 68, 68},
    };
    // The tool leaves this file of its own at the output root, so the exact comparison below has
    // to count it: ten names in all.
    std::vector<std::string> want{".assetgen-files"};
    for (const auto& e : expected) {
        const auto size = imageSize(out / e.path);
        EXPECT_EQ(size.width, e.w) << e.path;
        EXPECT_EQ(size.height, e.h) << e.path;
        want.push_back(e.path);
    }
    // filesUnder returns sorted names, so the expected list needs the same order.
    std::sort(want.begin(), want.end());
    // Nothing else: worded pictures are not in pub, plain ones not in the languages.
    EXPECT_EQ(filesUnder(out), want);
    // The languages really differ where the words do.
    EXPECT_NE(slurp(out / "PublicRes/zh/common/btn_ok.png"),
              slurp(out / "PublicRes/ja/common/btn_ok.png"));
}

// Runs a good manifest and then a bad one into the same output folder. This shows that the whole
// manifest is checked before the first picture is written: drawing entry by entry would replace
// the button before reaching the broken stone.
TEST(AssetgenTool, BadManifestWritesNothingAndKeepsThePreviousSet) {
    ScratchDir dir;
    const auto out = dir.path() / "res";
    const auto good = dir.write("good.json", kSmallSet);
    ASSERT_EQ(
        runAssetgen({"--pictures", good.string(), "--out", out.string()}, dir.path()).exitCode, 0);
    const auto before = filesUnder(out);
    // The list of names can't reveal an overwritten picture, so the button's bytes are kept as
    // well. The bad manifest's first entry has the same output path but another size and label.
    const auto button = slurp(out / "PublicRes/zh/common/btn_ok.png");

    // The first entry is valid and changed (it would be redrawn), the second is broken.
    const auto bad = dir.write("bad.json", R"({"pictures": [
      {"file": "common/btn_ok.png", "folder": "PublicRes", "kind": "button", "size": [200, 80],
       "comment": "ok", "label": {"zh": "好", "ft": "好", "ja": "はい"}},
      {"file": "playui/black.png", "folder": "res-fivara-skin4", "kind": "stone", "size": [56, 56],
       "color": "grey", "comment": "stone"}]})");
    const auto r = runAssetgen({"--pictures", bad.string(), "--out", out.string()}, dir.path());
    // Exit code 1 means the command line was understood but the work failed; 2 is kept for usage
    // errors.
    EXPECT_EQ(r.exitCode, 1);
    // The message must give the entry's position counted from zero, its file and the field, so the
    // second entry appears as pictures[1].
    EXPECT_NE(r.errors.find("pictures[1] (playui/black.png): field 'color'"), std::string::npos)
        << r.errors;
    EXPECT_EQ(filesUnder(out), before);
    EXPECT_EQ(slurp(out / "PublicRes/zh/common/btn_ok.png"), button);
}

// Both runs share one output folder, and the second manifest differs only by lacking b.png.
// Writing the listed pictures is therefore not enough; the tool must also delete what an earlier
// run made and the manifest no longer names.
TEST(AssetgenTool, APictureDroppedFromTheManifestIsRemovedFromTheBuild) {
    ScratchDir dir;
    const auto out = dir.path() / "res";
    const auto two = dir.write("two.json", R"({"pictures": [
      {"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [20, 20], "comment": "a"},
      {"file": "b.png", "folder": "PublicRes", "kind": "stone", "size": [20, 20], "comment": "b"}]})");
    const auto one = dir.write("one.json", R"({"pictures": [
      {"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [20, 20], "comment": "a"}]})");
    ASSERT_EQ(runAssetgen({"--pictures", two.string(), "--out", out.string()}, dir.path()).exitCode,
              0);
    // Without this, the absence of b.png at the end could simply mean that it was never drawn.
    ASSERT_TRUE(fs::exists(out / "PublicRes/pub/b.png"));
    ASSERT_EQ(runAssetgen({"--pictures", one.string(), "--out", out.string()}, dir.path()).exitCode,
              0);
    EXPECT_TRUE(fs::exists(out / "PublicRes/pub/a.png"));
    EXPECT_FALSE(fs::exists(out / "PublicRes/pub/b.png"));
}

// An option without its value and a command naming no manifest both give 2. A well-formed command
// whose manifest doesn't exist gives 1, because the fault is in the input and not in the usage.
TEST(AssetgenTool, UsageErrorsAreReportedAsSuch) {
    ScratchDir dir;
    EXPECT_EQ(runAssetgen({"--out"}, dir.path()).exitCode, 2);
    EXPECT_EQ(runAssetgen({"--out", dir.path().string()}, dir.path()).exitCode, 2);
    EXPECT_EQ(runAssetgen({"--pictures", (dir.path() / "missing.json").string(), "--out",
                           dir.path().string()},
                          dir.path())
                  .exitCode,
              1);
}

// One sound of each format goes through the same run. The WAV can be read back and checked,
// whereas the MP3 is recognised only by its size and first bytes.
TEST(AssetgenTool, WritesWavAndEncodesMp3) {
    ScratchDir dir;
    const auto out = dir.path() / "res";
    const auto sounds = dir.write("sounds.json", R"({"sounds": [
      {"file": "sound/effect/go.wav", "folder": "res-fivara-skin4", "kind": "strike",
       "modes": [[1300, 0.03, 1]], "comment": "stone"},
      {"file": "btnPress.mp3", "folder": "res-fivaraOnline-skin2", "kind": "strike",
       "modes": [[1800, 0.01, 1]], "duration": 0.08, "comment": "click"}]})");
    const auto r = runAssetgen(
        {"--sounds", sounds.string(), "--lame", ASSETGEN_LAME, "--out", out.string()}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto wav = readWav(out / "res-fivara-skin4/pub/sound/effect/go.wav");
    ASSERT_TRUE(wav.ok()) << wav.error();
    EXPECT_EQ(wav->sampleRate, 44100);
    const std::string mp3 = slurp(out / "res-fivaraOnline-skin2/pub/btnPress.mp3");
    // Fatal on purpose, because the checks below index the first two bytes.
    ASSERT_GT(mp3.size(), 200u);
    // An MP3 may open with an ID3 tag or directly with an audio frame, depending on the encoder's
    // settings, so either is accepted.
    const bool id3 = mp3.compare(0, 3, "ID3") == 0;
    // A frame starts with eleven set bits: 0xff, then the top three bits of the next byte. For
    // example, 0xfb & 0xe0 = 0xe0 passes.
    const bool frame = static_cast<unsigned char>(mp3[0]) == 0xff &&
                       (static_cast<unsigned char>(mp3[1]) & 0xe0) == 0xe0;
    EXPECT_TRUE(id3 || frame);
    // The encoder's input is not left beside the result.
    EXPECT_EQ(filesUnder(out).size(), 3u);
}

// Uses --check without --out, so the real manifests are validated with no output folder given. A
// mistake in either one fails here with the tool's own message.
TEST(AssetgenTool, TheGamesManifestsAreValid) {
    ScratchDir dir;
    const std::string assets = ASSETGEN_ASSETS_DIR;
    const auto r = runAssetgen(
        {"--check", "--pictures", assets + "/pictures.json", "--sounds", assets + "/sounds.json"},
        dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.errors;
}

}  // namespace
}  // namespace assetgen
