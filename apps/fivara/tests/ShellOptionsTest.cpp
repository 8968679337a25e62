/*
 * Checks how a command line becomes shell options and how the data directory is then chosen; a bad
 * line yields no options but an error text, and the directory lookup reads the environment afresh
 * on each call.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShellOptions.h"

namespace {

using fivara::parseShellOptions;

TEST(ShellOptions, ParsesEveryOptionAndKeepsUnknownOnesForTheGame) {
    auto r = parseShellOptions({"--headless", "--data-dir", "/d", "--res-dir", "/r", "--locale",
                                "ja_JP", "--screenshot", "s.png", "--script", "x.txt", "--intent",
                                "room=1", "--window", "600x900", "--match", "two"});
    // Ends the test on a failed parse, because the next line dereferences the result.
    ASSERT_TRUE(r.options);
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/d");
    EXPECT_EQ(o.resDir, "/r");
    EXPECT_EQ(o.locale, "ja_JP");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.script, "x.txt");
    EXPECT_EQ(o.intent, "room=1");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 900);
    // The unknown option keeps the word after it, in order; a bare word with no option before it
    // is refused, like "stray" below.
    EXPECT_EQ(o.extra, (std::vector<std::string>{"--match", "two"}));
}

TEST(ShellOptions, BadCommandLinesGiveAClearError) {
    // "10x10" has the same form as the accepted "600x900", so its size alone gets it refused.
    const std::vector<std::vector<std::string>> bad = {
        {"--data-dir"}, {"--window", "big"}, {"--window", "10x10"}, {"stray"}};
    for (const auto& args : bad) {
        auto r = parseShellOptions(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_FALSE(r.error.empty()) << args[0];
    }
    EXPECT_TRUE(parseShellOptions({"--help"}).help);
}

TEST(ShellOptions, DataDirFollowsOptionThenEnvironment) {
    fivara::ShellOptions o;
    setenv("FIVARA_HOME", "/home-env", 1);
    EXPECT_EQ(fivara::resolveDataDir(o), "/home-env");
    // Must go before the next lookup, or it would still win over XDG_DATA_HOME.
    unsetenv("FIVARA_HOME");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(fivara::resolveDataDir(o), "/xdg/fivara");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/u", 1);
    EXPECT_EQ(fivara::resolveDataDir(o), "/u/.local/share/fivara");
    // HOME is still set here, so this shows the option winning over it.
    o.dataDir = "/opt";
    EXPECT_EQ(fivara::resolveDataDir(o), "/opt");
}

}  // namespace
