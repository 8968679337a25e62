// Frame cost of a busy scene, and node churn.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "backend/sdl/Offscreen.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace {
using namespace engine;

// An opaque full-screen picture, as the screens' backgrounds are.
RefPtr<Texture2D> makeBackground() {
    // Four bytes a pixel, so i / 4 is the pixel's index, i / 4 % 720 its column and i / 4 / 720
    // its row.
    std::vector<uint8_t> px(720 * 1280 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        // The divisors keep the gradients within a byte: the last column gives 719 / 3 = 239 and
        // the last row, for blue, 1279 / 5 = 255.
        px[i] = static_cast<uint8_t>(i / 4 % 720 / 3);
        px[i + 1] = 120;
        px[i + 2] = static_cast<uint8_t>(i / 4 / 720 / 5);
        px[i + 3] = 255;
    }
    return Texture2D::createFromRGBA(720, 1280, px.data());
}

// A stone-like picture made in memory so the benchmark needs no files.
RefPtr<Texture2D> makeDisc(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x - size / 2.0f, dy = y - size / 2.0f;
            // Compares squares, so no root is needed. For size 44 the limit is 484: the corner
            // pixel has 22 * 22 + 22 * 22 = 968 and is outside, so it becomes transparent.
            const bool inside = dx * dx + dy * dy < size * size / 4.0f;
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            // The grey rises with the column, from 40 to 83 at size 44. It would wrap past 255 for
            // sizes above 216.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(40 + x);
            p[3] = inside ? 255 : 0;
        }
    }
    return Texture2D::createFromRGBA(size, size, px.data());
}

// 300 sprites (a background, stones: some moving, some fading, a few turning
// like the thinking indicator) and 30 labels, updated and drawn
// offscreen at the design size each iteration.
void BM_FrameUpdateAndRender(benchmark::State& state) {
    // The director is shared by the whole process, so it is reset before and after, and no scene
    // is carried over into the next repetition or benchmark.
    auto* director = Director::getInstance();
    director->reset();
    auto scene = Scene::create();
    auto background = Sprite::createWithTexture(makeBackground().get());
    background->setPosition(360, 640);
    scene->addChild(background);
    auto stone = makeDisc(44);
    // With the background these make 300 sprites. They stand 15 to a row; the last one, i = 298,
    // is at x = 24 + 48 * 13 = 648, y = 300 + 48 * 19 = 1212, still on the 720 x 1280 screen.
    for (int i = 0; i < 299; ++i) {
        auto s = Sprite::createWithTexture(stone.get());
        s->setPosition(24 + 48.0f * (i % 15), 300 + 48.0f * (i / 15));
        // 3 stones turn, 30 move and 43 fade, and one stone can do two of these: number 35 moves
        // and fades. Each movement is followed by its reverse, so the scene does not drift however
        // many iterations run.
        if (i % 100 == 0) s->runAction(RepeatForever::create(RotateBy::create(1.0f, 360)));
        if (i % 10 == 5) s->runAction(RepeatForever::create(Sequence::create(
                            {MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {-10, 0})})));
        if (i % 7 == 0) s->runAction(RepeatForever::create(Sequence::create(
                            {FadeTo::create(0.5f, 100), FadeTo::create(0.5f, 255)})));
        scene->addChild(s);
    }
    for (int i = 0; i < 30; ++i) {
        auto l = Label::create("第" + std::to_string(i) + "手 Move " + std::to_string(i), "", 24);
        l->setPosition(120 + 240.0f * (i % 3), 1250 - 30.0f * (i / 3));
        scene->addChild(l);
    }
    director->runWithScene(scene);
    // One frame runs before the clock starts, so the work of the first frame is not measured.
    director->mainLoop(1.0f / 60);
    Offscreen offscreen;
    for (auto _ : state) {
        // The step is fixed and not taken from the clock, so the actions advance equally on a slow
        // and a fast machine.
        director->mainLoop(1.0f / 60);
        offscreen.draw();
        benchmark::DoNotOptimize(offscreen.surface());
    }
    director->reset();
}
BENCHMARK(BM_FrameUpdateAndRender)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CreateAndDestroy10000Nodes(benchmark::State& state) {
    auto* director = Director::getInstance();
    director->reset();
    auto scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60);
    for (auto _ : state) {
        auto parent = Node::create();
        // The parent joins the running scene before it has children, so the 10 000 nodes are added
        // to a live tree.
        scene->addChild(parent);
        for (int i = 0; i < 10000; ++i) {
            auto n = Node::create();
            n->setTag(i);
            // The z-order cycles through 0 to 4, so children do not arrive in drawing order.
            parent->addChild(n, i % 5);
        }
        // Leaves the scene empty for the next iteration. `parent` goes out of scope right after,
        // still inside the measured time.
        parent->removeFromParent();
    }
    director->reset();
}
BENCHMARK(BM_CreateAndDestroy10000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
