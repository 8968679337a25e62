// The friend-action counters: counted by key, reported once at the end of the
// run, untouched ones left out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PlatformTestSupport.h"
#include "lobby/SaveUserInfoModule.h"

namespace {

// (event, value) of each analytics line, in order.
std::vector<std::pair<std::string, std::string>> analyticsEvents(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> events;
    std::istringstream lines(platform_test::readFile(path));
    const std::regex event("\"event\":\"([^\"]*)\"");
    const std::regex value("\"value\":\"([^\"]*)\"");
    for (std::string line; std::getline(lines, line);) {
        std::smatch e;
        std::smatch v;
        // A line counts only when it has both fields; other lines are skipped. The value stays
        // text, so five actions compare as "5".
        if (std::regex_search(line, e, event) && std::regex_search(line, v, value)) {
            events.emplace_back(e[1], v[1]);
        }
    }
    return events;
}

TEST(FriendStatistics, TouchedCountersAreReportedOnceInKeyOrderWhenTheRunEnds) {
    platform_test::ScratchFiles scratch;
    {
        // The cache lives in an inner block because its destructor writes the report; the scratch
        // directory outlives it and can still be read.
        SaveUserInfoModule cache;
        for (int i = 0; i < 5; ++i) cache.setHaoYouStatis("liaotian");
        cache.setHaoYouStatis("jieshouyaoqing");
        cache.setHaoYouStatis("sousuotianjia");
        // An unknown key and an empty one are ignored: they read as 0 below and add no line to the
        // report.
        cache.setHaoYouStatis("nosuchkey");
        cache.setHaoYouStatis("");
        EXPECT_EQ(cache.getHaoYouStatis().get("liaotian"), 5);
        EXPECT_EQ(cache.getHaoYouStatis().get("nosuchkey"), 0);
        EXPECT_FALSE(scratch.files()->isFileExist(scratch.data("analytics.log")))
            << "nothing is reported before the end";
    }
    using Events = std::vector<std::pair<std::string, std::string>>;
    // The order is that of the fixed keys, not of the calls: "liaotian" was counted first but
    // comes second.
    EXPECT_EQ(analyticsEvents(scratch.data("analytics.log")),
              (Events{{"sousuotianjia", "1"}, {"liaotian", "5"}, {"jieshouyaoqing", "1"}}));
}

// The exit runs in a child process, where std::exit destroys static objects and so triggers the
// report. The parent then reads the file the child left in the scratch directory, and its own
// counters stay untouched.
TEST(FriendStatistics, TheSharedCacheReportsWhenTheProcessEnds) {
    platform_test::ScratchFiles scratch;
    EXPECT_EXIT(
        {
            SaveUserInfoModule::getInstance()->setHaoYouStatis("gainicheng");
            SaveUserInfoModule::getInstance()->setHaoYouStatis("gainicheng");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    using Events = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(analyticsEvents(scratch.data("analytics.log")), (Events{{"gainicheng", "2"}}));
}

TEST(FriendStatistics, ARunWithoutFriendActionsReportsNothing) {
    platform_test::ScratchFiles scratch;
    { SaveUserInfoModule cache; }
    // Not even an empty log is created when every counter is zero.
    EXPECT_FALSE(scratch.files()->isFileExist(scratch.data("analytics.log")));
}

}  // namespace
