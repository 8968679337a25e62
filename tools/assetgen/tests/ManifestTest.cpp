// The manifest is the only input of the picture build: every mistake in it
// must be reported with the entry and field, and stop the build.

#include <gtest/gtest.h>

#include "Manifest.h"

namespace assetgen {
namespace {

// Wraps raw JSON text into a manifest, unescaped, so a caller can pass several entries joined by
// commas. It offers one colour, "warm", and one style, "big"; the cases that use "cold" and "huge"
// depend on those names staying undefined.
std::string manifestWith(const std::string& entry) {
    return R"({"palette": {"warm": "#c89a5a"},
               "styles": {"big": {"size": [300, 100]}},
               "pictures": [)" +
           entry + "]}";
}

// A valid entry with three languages and two states, hence six outputs. Several tests build on it,
// so it must stay free of problems or they would fail for the wrong reason.
const std::string kGoodButton = R"({"file": "common/btn_ok.png", "folder": "PublicRes",
    "kind": "button", "size": [240, 90], "comment": "ok button",
    "label": {"zh": "确定", "ft": "確定", "ja": "OK"},
    "variants": {"pressed": "common/btn_ok_press.png"}})";

// Parses a worded button, a plain stone and a styled background together, then checks the paths of
// the first two and the size of the third.
TEST(PictureManifest, GoodEntriesGiveOutputsPerLanguageAndState) {
    const auto m = parsePictureManifest(
        manifestWith(kGoodButton + R"(, {"file": "playui/black.png", "folder": "res-fivara-skin4",
            "kind": "stone", "size": [56, 56], "color": "black", "comment": "black stone"},
           {"file": "startui/bk.jpg", "folder": "res-fivara-skin4", "kind": "background",
            "style": "big", "top": "warm", "comment": "hub background"})"),
        "test.json");
    ASSERT_TRUE(m.ok()) << m.error();
    // The count is asserted first because the checks below index up to the third entry.
    ASSERT_EQ(m->pictures.size(), 3u);

    std::vector<std::string> paths;
    for (const auto& out : m->pictures[0].outputs()) paths.push_back(out.path);
    // Comparing vectors fixes the order as well as the content: all languages of the normal state
    // in the order zh, ft, ja, then the same for pressed. The variant's path replaces the file
    // name but keeps folder and language.
    EXPECT_EQ(paths,
              (std::vector<std::string>{
                  "PublicRes/zh/common/btn_ok.png", "PublicRes/ft/common/btn_ok.png",
                  "PublicRes/ja/common/btn_ok.png", "PublicRes/zh/common/btn_ok_press.png",
                  "PublicRes/ft/common/btn_ok_press.png", "PublicRes/ja/common/btn_ok_press.png"}));
    // Without a label there is a single output, placed under pub instead of a language. The
    // assertion protects the [0] on the next line.
    ASSERT_EQ(m->pictures[1].outputs().size(), 1u);
    EXPECT_EQ(m->pictures[1].outputs()[0].path, "res-fivara-skin4/pub/playui/black.png");
    // A style supplies fields the entry does not set.
    EXPECT_EQ(m->pictures[2].size.width, 300);
    // The background sets no size of its own; 300 by 100 can only come from the style "big".
    EXPECT_EQ(m->pictures[2].size.height, 100);
}

// One row of the table of mistakes. The first text appears only in failure messages, while the
// last must occur somewhere in the parser's error.
struct BadEntry {
    const char* what;
    const char* entry;
    const char* expected;  // part of the error
};

// Has no set-up of its own; it only carries the parameter to the test.
class BadPictureEntry : public ::testing::TestWithParam<BadEntry> {};

// Runs once per table row: the entry must be refused, the error must contain the expected text,
// and it must name the entry's position.
TEST_P(BadPictureEntry, IsRejectedWithItsFieldNamed) {
    const auto m = parsePictureManifest(manifestWith(GetParam().entry), "test.json");
    // Stops here if the entry was accepted, since the lines below need an error to search.
    ASSERT_FALSE(m.ok()) << GetParam().what;
    EXPECT_NE(m.error().find(GetParam().expected), std::string::npos)
        << GetParam().what << ": " << m.error();
    // Each row is the only entry in its manifest, so the index is 0 every time.
    EXPECT_NE(m.error().find("pictures[0]"), std::string::npos) << m.error();
}

// Each row plants the mistake its first string names. A short expected text such as "'file'" only
// checks that the field is named, while a longer one also ties the test to the parser's wording.
// Some mistakes lie in how values relate: the digit strip is 400 wide where ten cells of 42 need
// 420, and the guide board has rows of 3, 2 and 3 cells.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictureEntry,
    ::testing::Values(
        BadEntry{"no file",
                 R"({"folder": "PublicRes", "kind": "stone", "size": [9, 9], "comment": "c"})",
                 "'file': is required"},
        BadEntry{
            "folder outside the search path",
            R"({"file": "a.png", "folder": "res-other", "kind": "stone", "size": [9, 9], "comment": "c"})",
            "'folder'"},
        BadEntry{
            "escaping the folder",
            R"({"file": "../../etc/a.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "comment": "c"})",
            "'file'"},
        BadEntry{
            "unknown format",
            R"({"file": "a.gif", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "comment": "c"})",
            "'file'"},
        BadEntry{
            "unknown kind",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "sprite", "size": [9, 9], "comment": "c"})",
            "no picture kind named 'sprite'"},
        BadEntry{
            "misspelt field",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "colour": "white", "comment": "c"})",
            "unknown field 'colour'"},
        BadEntry{
            "bad colour",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "marker", "size": [9, 9], "color": "#12", "comment": "c"})",
            "'color'"},
        BadEntry{
            "unknown palette colour",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "marker", "size": [9, 9], "color": "cold", "comment": "c"})",
            "'cold'"},
        BadEntry{
            "a language missing",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "button", "size": [90, 40], "comment": "c", "label": {"zh": "好", "ft": "好"}})",
            "needs a non-empty 'ja' text"},
        BadEntry{
            "a regular weight for an unknown language",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "button", "size": [90, 40], "comment": "c", "label": {"zh": "好", "ft": "好", "ja": "好"}, "text_regular_in": ["en"]})",
            "unknown language 'en'"},
        BadEntry{"no size",
                 R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "comment": "c"})",
                 "'size': is required"},
        BadEntry{
            "empty size",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [0, 9], "comment": "c"})",
            "1..4096"},
        BadEntry{"no comment",
                 R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9]})",
                 "'comment'"},
        BadEntry{
            "unknown style",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "style": "huge", "comment": "c"})",
            "no style named 'huge'"},
        BadEntry{
            "pressed look of a kind without one",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "comment": "c", "variants": {"pressed": "a_press.png"}})",
            "no pressed look"},
        BadEntry{
            "digit strip of the wrong width",
            R"({"file": "n.png", "folder": "PublicRes", "kind": "digits", "size": [400, 65], "glyph": [42, 65], "comment": "c"})",
            "must be 10 cells of 42 x 65"},
        BadEntry{
            "unknown symbol",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "icon", "size": [9, 9], "glyph": "rocket", "comment": "c"})",
            "no symbol named 'rocket'"},
        BadEntry{
            "guide board not square",
            R"({"file": "g.jpg", "folder": "PublicRes", "kind": "guide", "size": [72, 128], "comment": "c",
                     "title": {"zh": "a", "ft": "a", "ja": "a"}, "body": {"zh": "a", "ft": "a", "ja": "a"},
                     "hint": {"zh": "a", "ft": "a", "ja": "a"}, "board": ["...", "..", "..."]})",
            "rows must be square"},
        BadEntry{
            "nested field misspelt",
            R"({"file": "a.png", "folder": "PublicRes", "kind": "panel", "size": [90, 90], "comment": "c",
                     "header": {"hight": 20}})",
            "header: unknown field 'hight'"}));

// Both copies are valid alone, so the failure can only come from comparing entries with each
// other.
TEST(PictureManifest, TwoEntriesWritingOneFileAreRejected) {
    const auto m = parsePictureManifest(manifestWith(kGoodButton + "," + kGoodButton), "test.json");
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.error().find("written by an earlier entry too"), std::string::npos) << m.error();
}

// The entries have different faults, a folder that is not allowed and an unknown field "glow". A
// parser that gave up after the first would never mention pictures[1].
TEST(PictureManifest, EveryProblemIsReportedNotOnlyTheFirst) {
    const auto m = parsePictureManifest(
        manifestWith(
            R"({"file": "a.png", "folder": "Nowhere", "kind": "stone", "size": [9, 9], "comment": "c"},
                        {"file": "b.png", "folder": "PublicRes", "kind": "stone", "size": [9, 9], "comment": "c", "glow": 1})"),
        "test.json");
    ASSERT_FALSE(m.ok());
    EXPECT_NE(m.error().find("pictures[0]"), std::string::npos);
    EXPECT_NE(m.error().find("pictures[1]"), std::string::npos);
}

// Three levels of wrong input: text cut off in mid-list, valid JSON whose root is not an object,
// and a list item that is not an object. Each must come back as a failed result; an exception
// thrown by the parser would fail the test.
TEST(PictureManifest, NotJsonIsAnErrorNotACrash) {
    EXPECT_FALSE(parsePictureManifest("{\"pictures\": [", "t.json").ok());
    EXPECT_FALSE(parsePictureManifest("[]", "t.json").ok());
    EXPECT_FALSE(parsePictureManifest(R"({"pictures": [42]})", "t.json").ok());
}

}  // namespace
}  // namespace assetgen
