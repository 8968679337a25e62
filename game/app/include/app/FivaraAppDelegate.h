#pragma once
// The game's answers to the host's launch, background and foreground calls.

#include "engine/Application.h"

class FivaraAppDelegate : public engine::AppDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // Quitting keeps what going to the background keeps: the settings and
    // an unfinished match, written before the process ends.
    void applicationWillTerminate() override;
};
