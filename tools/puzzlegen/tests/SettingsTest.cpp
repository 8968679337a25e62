/*
 * Tests of the settings reader: the committed file must parse to the expected collections, and a
 * table of single bad lines must each be refused with an error text.
 */
#include <gtest/gtest.h>

#include "Settings.h"

namespace {

TEST(SettingsTest, TheCommittedFileReads) {
    GeneratorSettings s;
    std::string error;
    ASSERT_TRUE(readSettingsFile(PUZZLEGEN_SETTINGS, s, error)) << error;
    // Fatal on mismatch, since the lines below index up to element 2.
    ASSERT_EQ(s.collections.size(), 3u);
    EXPECT_EQ(s.collections[0].name, "primary");
    EXPECT_EQ(s.collections[0].puzzles, 9);
    EXPECT_EQ(s.collections[1].puzzles, 29);
    EXPECT_EQ(s.collections[2].puzzles, 58);
    EXPECT_EQ(s.collections[2].minMoves, 7);
}

TEST(SettingsTest, MalformedLinesAreNamed) {
    // Valid alone, as the empty first case proves, so a refusal comes from the line appended to
    // it.
    const char* base = "games = 5\nlevels = 3\ncollection a 1 2 3\n";
    const struct {
        const char* extra;
        bool ok;
    } cases[] = {
        {"", true},
        {"# a comment\n\nseed = 7 # trailing\n", true},
        {"games 5\n", false},
        {"games = five\n", false},
        {"games = 0\n", false},
        {"levels = 0\n", false},
        {"levels = 8\n", false},
        {"stones = 50 10\n", false},
        {"colour = 2\n", false},
        {"collection b 3 1 4\n", false},  // a win takes two moves at least
        {"collection b 3 5 4\n", false},
        {"collection b 3 5\n", false},
    };
    for (const auto& c : cases) {
        GeneratorSettings s;
        std::string error;
        EXPECT_EQ(parseSettings(std::string(base) + c.extra, s, error), c.ok) << c.extra;
        // The error text must be set on failure and stay empty on success.
        EXPECT_EQ(error.empty(), c.ok) << c.extra;
    }
    GeneratorSettings s;
    std::string error;
    // A well-formed line is not enough: levels and collections are absent here.
    EXPECT_FALSE(parseSettings("games = 5\n", s, error));
    EXPECT_FALSE(readSettingsFile("/nonexistent/settings.txt", s, error));
}

}  // namespace
