// How long the build's drawing step takes: the whole picture manifest, all
// threads, as the build runs it; and the sounds.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <thread>

#include "Manifest.h"
#include "Render.h"
#include "Staging.h"
#include "sound/SoundManifest.h"
#include "sound/SoundRender.h"

// LeakSanitizer looks this hook up by its C name, so it must stay outside the unnamed namespace.
// Leaks whose stack passes through one of these libraries are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n";
}

namespace {

namespace fs = std::filesystem;
const std::string kAssets = ASSETGEN_ASSETS_DIR;

void BM_DrawWholePictureManifest(benchmark::State& state) {
    auto manifest = assetgen::loadPictureManifest(kAssets + "/pictures.json");
    if (!manifest) {
        // SkipWithError only marks the run as failed, so the return is needed before the manifest
        // is used.
        state.SkipWithError(manifest.error().c_str());
        return;
    }
    const fs::path root = fs::temp_directory_path() / "assetgen-bench";
    const int jobs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Made anew in each iteration, so its set-up and removal count in the measured time.
        assetgen::Staging staging(root);  // never committed: removed when it goes
        auto drawn = assetgen::renderPictures(manifest.value(), staging, {jobs, ""});
        if (!drawn) state.SkipWithError(drawn.error().c_str());
    }
    fs::remove_all(root);
}
// Runs once with one job and once with a job per hardware thread; hardware_concurrency() may
// return 0, hence the max. Wall time is measured because CPU time would leave out the work of
// other threads.
BENCHMARK(BM_DrawWholePictureManifest)
    ->Arg(1)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_SynthesiseAllSounds(benchmark::State& state) {
    auto manifest = assetgen::loadSoundManifest(kAssets + "/sounds.json");
    if (!manifest) {
        state.SkipWithError(manifest.error().c_str());
        return;
    }
    // DoNotOptimize keeps the compiler from dropping sounds that nothing reads.
    for (auto _ : state)
        for (const auto& e : manifest->sounds) benchmark::DoNotOptimize(assetgen::synthesise(e));
}
BENCHMARK(BM_SynthesiseAllSounds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
