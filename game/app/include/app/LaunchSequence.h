#pragma once
// What runs once when the application has finished launching: the
// interface language, the resource search paths, the launch hooks in their
// fixed order, the design size, and the start scene.

#include <functional>
#include <string>
#include <vector>

namespace app {

// The resource search paths for an interface language folder ("zh", "ft",
// "ja"): each skin's pub folder first, then its language folder, then "zh"
// as every skin's fallback.
std::vector<std::string> searchPathsFor(const std::string& languageFolder);

struct LaunchHook {
    const char* name;
    std::function<void()> run;
};
// The launch hooks in the order they run.
std::vector<LaunchHook> launchHooks();

// Tests: called with each hook's name as it runs.
void setLaunchHookObserver(std::function<void(const std::string&)> observer);

// The ranking service the device registers with at first launch.
struct RankingEndpoint {
    std::string host;
    unsigned short port;
    int gameNumber;
};
RankingEndpoint rankingEndpoint();

// The whole launch sequence; returns true.
bool runLaunchSequence();

// Quick play (the desktop's --match): "two" for two players, "computer:L"
// for the computer at level L (1 to 7). After the start scene comes up the
// game goes straight into a new match of that mode, the way the hub and the
// level choice would. An empty text starts normally.
bool isValidStartupMatch(const std::string& spec);
void setStartupMatch(const std::string& spec);

}  // namespace app
