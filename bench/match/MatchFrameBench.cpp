// Frames of the match screen while the strongest level thinks: the screen
// must keep drawing while a search runs on the think thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/FivaraAppDelegate.h"
#include "backend/sdl/Offscreen.h"
#include "board/GameGlobals.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudioBackend.h"
#include "match/MatchGlobals.h"
#include "match/PlayGobangScene.h"
#include "match/PlayUI.h"
#include "engine/WorkerThreads.h"

namespace {

void BM_MatchFrameDuringLevel7Think(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The function runs once per repetition, and each run starts from an emptied data directory,
    // so nothing saved by the one before can change the match.
    const fs::path data = fs::temp_directory_path() / "fivara-bench-match";
    fs::remove_all(data);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoots({FIVARA_RES_DIR});
    files->setWritablePath(data.string());
    engine::AudioEngine::setBackend(std::make_unique<engine::HeadlessAudioBackend>());
    FivaraAppDelegate delegate;
    engine::ApplicationOptions options;
    options.headless = true;
    engine::Application app(delegate, options);
    app.launch();
    app.frame(1.0f / 60);

    // The match globals are set again before every scene is created, and one frame is run after
    // the replacement so that the loop finds the new scene in place.
    auto startMatch = [&] {
        g_nPlayModel = 1;
        g_fallModel = 1;
        g_bNewGame = true;
        engine::Director::getInstance()->replaceScene(PlayGobangScene::createScene());
        app.frame(1.0f / 60);
    };
    startMatch();
    engine::Offscreen offscreen;
    int thinkingFrames = 0;
    for (auto _ : state) {
        // Looked up afresh in every iteration, since startMatch replaces the scene and a kept
        // pointer would dangle. Another kind of scene gives null and leads to a restart below.
        auto* scene = dynamic_cast<PlayGobangScene*>(engine::Director::getInstance()->getRunningScene());
        PlayUI* screen = scene ? scene->getPlayUI() : nullptr;
        // A finished or long match is replaced with the clock stopped, so setting up a scene is
        // not charged to the frame time. The restart uses up its iteration without drawing.
        if (!screen || screen->getGameOver() || screen->getCurCount() > 150) {
            state.PauseTiming();
            startMatch();
            state.ResumeTiming();
            continue;
        }
        ChessRole* side = screen->getCurChessRole();
        // Every move is a hint: a level-7 search for the side to move.
        if (!side->getHintAI()) side->hintToFall();
        // Counted before the frame is run: the search was still unfinished when this frame began.
        // Set against the iteration count, it shows how much of the run really overlapped with
        // thinking.
        if (!side->getFinishSearch()) ++thinkingFrames;
        app.frame(1.0f / 60);
        offscreen.draw();
    }
    state.counters["frames_during_think"] = thinkingFrames;
    // The application and its delegate are locals that go away on return, so the workers are
    // waited for first.
    engine::waitForWorkerThreads(10);
}
// The iteration count is fixed rather than chosen by the library, so each repetition plays through
// the same number of steps; only the aggregates of the three are printed.
BENCHMARK(BM_MatchFrameDuringLevel7Think)->Unit(benchmark::kMillisecond)->Iterations(600)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
