// Loading a screen layout of 100 widgets from its JSON file: reading,
// parsing and building the widget tree, with the pictures already in the
// texture cache (as on every opening after the first) and without.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Texture2D.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"

namespace {
using namespace engine;

// Draws on a surface held in memory and saves it as a PNG, then frees the surface, which belongs
// to this function. SDL_PIXELFORMAT_RGBA32 means the byte order R, G, B, A on either endianness.
void writePicture(const std::string& path, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 180, 140, 90, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

// A lobby-like screen: a background, a top bar, a list of 8 rows with a
// picture, two texts and a button each, a settings panel with check boxes,
// a slider, a loading bar and a text field, and a row of buttons.
std::string hundredWidgets() {
    // The JSON is glued together from raw string pieces with the numbers set in between. The comma
    // goes in front of an entry and is left out for the first, so no list ends in a trailing
    // comma, which JSON does not allow.
    std::string rows;
    for (int i = 0; i < 8; ++i) {
        rows +=
            std::string(i ? "," : "") + R"({"name": "row)" + std::to_string(i) +
            R"(", "size": [640, 120], "bgImage": "row.png", "capInsets": [8, 8, 48, 48], "children": [
          {"kind": "Image", "image": "icon.png", "pos": [60, 60]},
          {"kind": "Text", "text": "玩家名字)" +
            std::to_string(i) +
            R"(", "fontSize": 28, "pos": [250, 80], "color": "#402010"},
          {"kind": "Text", "text": "积分 1200", "fontSize": 22, "pos": [250, 40]},
          {"kind": "Button", "name": "btn_add", "normal": "btn.png", "title": "添加", "pos": [560, 60]}]})";
    }
    std::string buttons;
    // Two lines of ten: i % 10 is the column and i / 10 the line. Button 13 gets tag 113 and the
    // position x = 40 + 3 * 70 = 250, y = 60 + 1 * 80 = 140.
    for (int i = 0; i < 20; ++i) {
        buttons += std::string(i ? "," : "") + R"({"kind": "Button", "tag": )" +
                   std::to_string(100 + i) + R"(, "normal": "btn.png", "pressed": "btn.png",
          "title": "按钮", "titleSize": 26, "pos": [)" +
                   std::to_string(40 + (i % 10) * 70) + ", " + std::to_string(60 + (i / 10) * 80) +
                   "]}";
    }
    std::string texts;
    // Four columns and six lines. Text 23, the last, stands at x = 100 + 3 * 150 = 550, y = 300 +
    // 5 * 30 = 450.
    for (int i = 0; i < 24; ++i) {
        texts += std::string(i ? "," : "") + R"({"kind": "Text", "text": "说明文字 )" +
                 std::to_string(i) + R"(", "fontSize": 20, "pos": [)" +
                 std::to_string(100 + (i % 4) * 150) + ", " + std::to_string(300 + (i / 4) * 30) +
                 "]}";
    }
    // Nodes described here: the root, the background, 4 for the top bar, 41 for the list (itself
    // and 8 rows of 5), 6 for the settings panel, 21 for the buttons and 25 for the texts, 99
    // together. When a part changes, the brackets that close each children list sit at the start
    // of the piece after the inserted string.
    return R"({"name": "m_root", "children": [
      {"kind": "Image", "name": "bg", "image": "bg.png", "pos": ["50%", "50%"], "z": -1},
      {"name": "top", "pos": [0, 1180], "size": [720, 100], "bgColor": "#203040", "children": [
        {"kind": "Button", "name": "btn_return", "normal": "btn.png", "pos": [60, 50]},
        {"kind": "Text", "name": "text_name", "text": "大厅", "fontSize": 36, "pos": [360, 50]},
        {"kind": "TextAtlas", "name": "gold", "text": "12345", "charMap": "digits.png",
         "itemSize": [20, 30], "pos": [600, 50]}]},
      {"kind": "ListView", "name": "list_friend", "pos": [40, 200], "size": [640, 960],
       "margin": 10, "children": [)" +
           rows + R"(]},
      {"name": "dl_setting", "pos": [60, 300], "size": [600, 600], "visible": false, "children": [
        {"kind": "CheckBox", "name": "c1", "box": "box.png", "cross": "box.png", "pos": [100, 500]},
        {"kind": "CheckBox", "name": "c2", "box": "box.png", "cross": "box.png", "pos": [100, 420]},
        {"kind": "Slider", "name": "s1", "bar": "bar.png", "progress": "bar.png",
         "ball": "box.png", "pos": [300, 300], "percent": 40},
        {"kind": "LoadingBar", "name": "l1", "image": "bar.png", "pos": [300, 200], "percent": 60},
        {"kind": "TextField", "name": "nick", "placeholder": "输入昵称", "maxLength": 15,
         "size": [400, 50], "pos": [300, 100]}]},
      {"name": "buttons", "size": [720, 200], "children": [)" +
           buttons + R"(]},
      {"name": "texts", "size": [720, 200], "children": [)" +
           texts + R"(]}
    ]})";
}

// Puts the JSON and its pictures into a fresh directory under /tmp, points the engine's file
// lookup there and removes the directory again when it goes. The lookup is a singleton and
// outlives the fixture, so a benchmark needs a fixture of its own, alive for as long as it loads
// anything. Google Benchmark may call a benchmark function several times while it settles the
// iteration count, and such a call then gets a new directory.
class Fixture {
  public:
    Fixture() {
        // mkdtemp writes the directory's real name over the X's, so this has to be a writable
        // array and not a pointer to a literal. dir_ copies the name before the array goes out of
        // scope.
        char pattern[] = "/tmp/fivara-layout-bench-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        // The names must match those in hundredWidgets(). Two sizes are tied to the JSON as well:
        // digits.png is 200 wide for ten items of 20, and row.png is 64 wide, which its capInsets
        // split as 8 + 48 + 8.
        writePicture(dir_ + "/bg.png", 720, 1280);
        writePicture(dir_ + "/row.png", 64, 64);
        writePicture(dir_ + "/icon.png", 90, 90);
        writePicture(dir_ + "/btn.png", 120, 60);
        writePicture(dir_ + "/box.png", 40, 40);
        writePicture(dir_ + "/bar.png", 300, 20);
        writePicture(dir_ + "/digits.png", 200, 30);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a benchmark reads it.
        std::ofstream(dir_ + "/lobby.json") << hundredWidgets();
        auto* files = FileUtils::getInstance();
        // The JSON and the benchmarks name files without a directory, so this root is what leads
        // to them.
        files->setResourceRoots({dir_});
        files->setSearchPaths({""});
        Director::getInstance()->reset();
    }
    ~Fixture() { std::filesystem::remove_all(dir_); }

  private:
    std::string dir_;
};

// Walks the tree depth first. A node that is not a Widget adds nothing itself, but its children
// are still visited. `node` must not be null, as its children are read without a check.
int countWidgets(Node* node) {
    int n = dynamic_cast<ui::Widget*>(node) ? 1 : 0;
    for (const auto& child : node->getChildren()) n += countWidgets(child.get());
    return n;
}

void BM_LayoutLoadPicturesCached(benchmark::State& state) {
    Fixture fixture;
    // This untimed load brings the pictures into the texture cache, so the loop below is left with
    // reading, parsing and building. `first` stays alive to the end of the function and keeps its
    // tree with it.
    auto first = ui::GUIReader::getInstance()->widgetFromJsonFile("lobby.json");
    state.counters["widgets"] = countWidgets(first);
    for (auto _ : state) {
        // `root` goes out of scope inside the loop, so letting go of the tree is part of the
        // measured time, here and in the benchmark below.
        auto root = ui::GUIReader::getInstance()->widgetFromJsonFile("lobby.json");
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_LayoutLoadPicturesCached)->Unit(benchmark::kMillisecond);

void BM_LayoutLoadPicturesDecoded(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptied before each load, the first one included, since another benchmark in this
        // process may have filled the cache. The root of the previous iteration is already gone by
        // now. The clock is stopped meanwhile, so clearing the cache does not count.
        TextureCache::getInstance()->removeAll();
        state.ResumeTiming();
        auto root = ui::GUIReader::getInstance()->widgetFromJsonFile("lobby.json");
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_LayoutLoadPicturesDecoded)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
