// The desktop game: a window (or none, with --headless), the game's scenes,
// and the script driver for tests and tools.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include <algorithm>

#include "DemoApp.h"
#include "app/FivaraAppDelegate.h"
#include "app/LaunchSequence.h"
#include "ScriptDriver.h"
#include "ShellOptions.h"
#include "bridge/PlatformBridge.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudioBackend.h"
#include "engine/Log.h"
#include "engine/SdlAudioBackend.h"
#include "engine/WorkerThreads.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Longer than a connection attempt that meets a silent gateway takes to give
// up (its connect and reply time-outs), so the usual end waits for it.
constexpr double kWorkerGraceSeconds = 15.0;

// Connection attempts, downloads and searches run on detached worker threads
// that use the engine's and the game's singletons and statics. Leaving main
// destroys those, and a worker still running then reads freed memory: a
// script that ended during a connect had the exit free the network settings
// (net::netConfig()'s static) while the connect thread was copying them, or
// the connect open a connection thread after the exit hook had stopped it.
// So the shell waits for its workers first. One still stuck after the grace
// time is ended with the process: the exit then skips the static destructors
// and exit hooks it would race with (the operating system closes the files
// and sockets and drops the file locks).
int finishWorkers(int status) {
    if (engine::waitForWorkerThreads(kWorkerGraceSeconds)) return status;
    engine::logError("a background task was still running at exit; it ends with the process");
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

// Frames until the first screen has come up and nothing runs in the
// background, then the picture.
int takeScreenshot(engine::Application& app, const std::string& path) {
    for (int i = 0; i < 3; ++i) app.frame(kFrame);
    engine::waitForWorkerThreads(30.0);
    app.frame(kFrame);
    return app.saveScreenshot(path) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const fivara::ParseResult parsed = fivara::parseShellOptions(args);
    if (parsed.help) {
        std::cout << fivara::shellUsage();
        return 0;
    }
    if (!parsed.options) {
        std::cerr << "fivara: " << parsed.error << "\n" << fivara::shellUsage();
        return 2;
    }
    fivara::ShellOptions options = *parsed.options;
    // A screenshot or a script without a window runs in virtual time.
    const bool headless = options.headless;

    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoots({fivara::resolveResDir(options, argv[0])});
    files->setWritablePath(fivara::resolveDataDir(options));
    // An unusable directory is told in one line now; the game runs on without it.
    files->prepareWritablePath();
    if (headless) {
        engine::AudioEngine::setBackend(std::make_unique<engine::HeadlessAudioBackend>());
    } else {
        engine::AudioEngine::setBackend(engine::makeSdlAudioBackend());
    }

    bridge::configureDesktop({options.intent, options.locale});
    if (auto match = std::find(options.extra.begin(), options.extra.end(), "--match");
        match != options.extra.end()) {
        const std::string spec = match + 1 != options.extra.end() ? *(match + 1) : "";
        if (!app::isValidStartupMatch(spec)) {
            std::cerr << "fivara: --match wants two or computer:LEVEL (LEVEL 1 to 7)\n";
            return 2;
        }
        app::setStartupMatch(spec);
    }

    // The engine's demonstration screen stays available for trying the engine alone.
    const bool demo = std::find(options.extra.begin(), options.extra.end(), "--demo") != options.extra.end();
    fivara::DemoApp demoDelegate;
    FivaraAppDelegate gameDelegate;
    engine::AppDelegate& delegate = demo ? static_cast<engine::AppDelegate&>(demoDelegate) : gameDelegate;
    engine::ApplicationOptions appOptions;
    appOptions.headless = headless;
    appOptions.title = "Fivara Gobang";
    appOptions.windowWidth = options.windowWidth;
    appOptions.windowHeight = options.windowHeight;
    engine::Application app(delegate, appOptions);
    if (!app.launch()) return 1;

    if (!options.screenshot.empty()) return finishWorkers(takeScreenshot(app, options.screenshot));
    if (!options.script.empty()) {
        app.frame(kFrame);  // the first screen comes up before the first command
        fivara::ScriptDriver driver(app, std::cout, std::cerr);
        // "-": the lines of standard input, each run as it arrives.
        if (options.script == "-") return finishWorkers(driver.runStream(std::cin, "stdin"));
        return finishWorkers(driver.runFile(options.script));
    }
    if (headless) {
        engine::logError("--headless needs --script or --screenshot: nothing to do");
        return 2;
    }
    return finishWorkers(app.run());
}
