// The cost of one frame of the still hub on the main thread: the update and
// the check that the picture is unchanged, against drawing it. The first is
// what an idle window pays per wake-up; bench/README.md has the whole-process
// figures measured in a real window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/FivaraAppDelegate.h"
#include "backend/sdl/Offscreen.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudioBackend.h"
#include "match/CFivaraGobangScene.h"

namespace {

struct StillHub {
    StillHub() {
        namespace fs = std::filesystem;
        data = fs::temp_directory_path() / "fivara-bench-hub";
        fs::remove_all(data);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoots({FIVARA_RES_DIR});
        files->setWritablePath(data.string());
        engine::AudioEngine::setBackend(std::make_unique<engine::HeadlessAudioBackend>());
        engine::ApplicationOptions options;
        options.headless = true;
        options.traceDrawing = true;
        app = std::make_unique<engine::Application>(delegate, options);
        app->launch();
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        app->runFor(3.0);  // the buttons have come in
    }
    ~StillHub() {
        app.reset();
        engine::Director::getInstance()->reset();
        std::filesystem::remove_all(data);
    }
    std::filesystem::path data;
    FivaraAppDelegate delegate;
    std::unique_ptr<engine::Application> app;
};

void BM_StillHubFrame(benchmark::State& state) {
    StillHub hub;
    const uint64_t before = hub.app->getDrawnFrames();
    for (auto _ : state) hub.app->frame(1.0f / 60);
    state.counters["frames_drawn"] = static_cast<double>(hub.app->getDrawnFrames() - before);
}
BENCHMARK(BM_StillHubFrame)->Unit(benchmark::kMicrosecond);

void BM_HubFrameDrawn(benchmark::State& state) {
    StillHub hub;
    engine::Offscreen offscreen;
    for (auto _ : state) {
        hub.app->frame(1.0f / 60);
        offscreen.draw();
    }
}
BENCHMARK(BM_HubFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
