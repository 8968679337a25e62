// The script driver against the demonstration scene, in process and through
// the real binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "DemoApp.h"
#include "ScriptDriver.h"
#include "ShellOptions.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudioBackend.h"

namespace fs = std::filesystem;

namespace {

class ScriptDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fivara-driver-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoots({fivara::resolveResDir({}, "")});
        files->setWritablePath(dir.string());
        engine::AudioEngine::setBackend(std::make_unique<engine::HeadlessAudioBackend>());
        engine::ApplicationOptions options;
        options.headless = true;
        app = std::make_unique<engine::Application>(delegate, options);
        ASSERT_TRUE(app->launch());
        app->frame(1.0f / 60);
    }
    void TearDown() override {
        app.reset();
        engine::Director::getInstance()->reset();
        fs::remove_all(dir);
    }
    int run(const std::string& script) {
        out.str("");
        err.str("");
        fivara::ScriptDriver driver(*app, out, err);
        return driver.runText(script);
    }

    fs::path dir;
    fivara::DemoApp delegate;
    std::unique_ptr<engine::Application> app;
    std::ostringstream out, err;
};

TEST_F(ScriptDriverTest, TapPlacesAStoneThatDumpAndFindReport) {
    // Cell (7, 7) of the board, whose bottom-left corner sits at (0, 285).
    ASSERT_EQ(run("find board\n"
                  "tap 360 674   # the centre cell\n"
                  "wait 0.5\n"
                  "dump\n"
                  "find #112\n"
                  "find nothing-here\n"),
              0)
        << err.str();
    std::string board(225, '0');
    board[7 * 15 + 7] = '2';
    const std::string text = out.str();
    EXPECT_NE(text.find("found board visible"), std::string::npos) << text;
    EXPECT_NE(text.find("scene DemoScene\nlayer DemoLayer\n"), std::string::npos) << text;
    EXPECT_NE(text.find("board " + board + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("moves 1\n"), std::string::npos);
    EXPECT_NE(text.find("found #112 visible 360 674\n"), std::string::npos) << text;
    EXPECT_NE(text.find("missing nothing-here\n"), std::string::npos);
}

TEST_F(ScriptDriverTest, DragDownMoveUpAndVirtualTime) {
    const double before = engine::Director::getInstance()->getTotalFrames();
    ASSERT_EQ(run("down 24 1010\nmove 100 1000\nup 24 1010\nwait 1\n"), 0) << err.str();
    EXPECT_EQ(engine::Director::getInstance()->getTotalFrames() - before, 63);
    ASSERT_EQ(run("dump\n"), 0);
    EXPECT_NE(out.str().find("moves 1\n"), std::string::npos) << out.str();
}

TEST_F(ScriptDriverTest, BadLinesStopTheScriptWithStatusTwo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"jump 1 2", "unknown command: jump"},
        {"tap 1", "tap wants two numbers"},
        {"wait soon", "wait wants a number"},
        {"key home", "key wants back or backspace"},
        {"find #abc", "find #TAG wants a number"},
        {"tap nothing-here", "tap: nothing-here is not there to tap (missing nothing-here)"},
        {"await board", "await wants NAME visible|hidden|missing SECONDS or state TEXT SECONDS"},
        {"await board soon 1", "await NAME wants visible, hidden or missing, not soon"},
        {"await state moves 1 later", "await wants NAME"},
    };
    for (const auto& [line, message] : cases) {
        EXPECT_EQ(run("dump\n" + line + "\ndump\n"), 2) << line;
        EXPECT_NE(err.str().find("script:2: " + message), std::string::npos) << err.str();
        // The line after the bad one never runs.
        EXPECT_EQ(out.str().find("scene", out.str().find("scene") + 1), std::string::npos);
    }
}

TEST_F(ScriptDriverTest, AwaitAnswersOnceTheNodeOrStateLineIsThereAndFailsClearlyWhenNot) {
    ASSERT_EQ(run("await board hidden|visible 1\n"
                  "await nothing-here missing 1\n"
                  "tap board\n"
                  "await #112 visible 1\n"
                  "await state moves 2|1 1\n"
                  "await state board 1\n"),
              0)
        << err.str();
    std::string board(225, '0');
    board[7 * 15 + 7] = '2';
    EXPECT_EQ(out.str(), "found board visible 360 663\nmissing nothing-here\nfound #112 visible 360 674\nmoves 1\nboard " +
                             board + "\n");

    // A state line is the text whole or followed by a space: "moves 1" is not "moves 10".
    const std::vector<std::pair<std::string, std::string>> timeouts = {
        {"await state moves 10 0.1", "await: state line moves 10 not seen within 0.1 s (last: moves 1)"},
        {"await state nothing 0.1", "await: state line nothing not seen within 0.1 s (last: no such line)"},
        {"await board missing 0.1", "await: board missing not seen within 0.1 s (last: found board visible 360 663)"},
    };
    for (const auto& [line, message] : timeouts) {
        const double before = engine::Director::getInstance()->getTotalFrames();
        EXPECT_EQ(run(line + "\ndump\n"), 2) << line;
        EXPECT_NE(err.str().find("script:1: " + message), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << "nothing after the failed await runs";
        // The frames went on while it waited.
        EXPECT_GT(engine::Director::getInstance()->getTotalFrames() - before, 1) << line;
    }
}

TEST_F(ScriptDriverTest, ShotWritesAPngAndSettleReturns) {
    const std::string shot = (dir / "frame.png").string();
    ASSERT_EQ(run("settle\nshot " + shot + "\n"), 0) << err.str();
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

// The real binary: a script from a file with a screenshot, and --screenshot.
TEST(ShellBinary, HeadlessScriptAndScreenshotRunEndToEnd) {
    const fs::path dir = fs::temp_directory_path() / ("fivara-bin-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string script = (dir / "s.txt").string();
    std::ofstream(script) << "tap 360 674\ndump\nshot " << (dir / "a.png").string() << "\n";
    const std::string base = std::string(FIVARA_BINARY) + " --demo --headless --data-dir " + dir.string();
    FILE* p = popen((base + " --script " + script + " 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_NE(output.find("scene DemoScene"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(dir / "a.png"));

    // "-": the script comes on standard input.
    p = popen(("printf 'tap 360 674\\nawait state moves 1 5\\n' | " + base + " --script - 2>/dev/null")
                  .c_str(),
              "r");
    ASSERT_NE(p, nullptr);
    output.clear();
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(output, "moves 1\n");

    EXPECT_EQ(std::system((base + " --screenshot " + (dir / "b.png").string() + " 2>/dev/null").c_str()), 0);
    EXPECT_GT(fs::file_size(dir / "b.png"), 1000u);
    const std::string bad = (dir / "bad.txt").string();
    std::ofstream(bad) << "fly away\n";
    EXPECT_EQ(WEXITSTATUS(std::system((base + " --script " + bad + " 2>/dev/null").c_str())), 2);
    fs::remove_all(dir);
}

struct GameRun {
    int status = -1;
    std::string out, err;
};

// Runs the game through the shell, from the given folder.
GameRun runGame(const fs::path& from, const std::string& environment, const std::string& args) {
    const fs::path errFile = from / "stderr.txt";
    const std::string command = "cd " + from.string() + " && " + environment + " " + FIVARA_BINARY +
                                " --headless " + args + " 2>" + errFile.string();
    GameRun run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) run.out.append(buf, n);
    run.status = pclose(p);
    std::ifstream in(errFile);
    run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Relative folders on the command line or in FIVARA_HOME mean the folder the
// game was started in: the settings, the device id and the guide's mark land
// there, the language files are read, and the next launch finds them all.
TEST(ShellBinary, RelativeDataAndResourceFoldersMeanTheStartFolder) {
    const fs::path dir = fs::temp_directory_path() / ("fivara-rel-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "s.txt") << "tap 360 640\nwait 1\ndump\n";  // the main button
    const fs::path res = fs::path(fivara::resolveResDir({}, FIVARA_BINARY));
    ASSERT_TRUE(fs::is_directory(res)) << res;
    const std::string script = "--script s.txt --res-dir " + fs::relative(res, dir).string();
    const struct {
        const char* environment;
        const char* dataArgs;
        const char* data;
    } cases[] = {{"", "--data-dir d1", "d1"}, {"FIVARA_HOME=d2", "", "d2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const GameRun first = runGame(dir, c.environment, script + " " + c.dataArgs);
        EXPECT_EQ(first.status, 0) << first.err;
        EXPECT_EQ(first.err.find("cannot"), std::string::npos) << first.err;
        EXPECT_EQ(first.err.find("not found"), std::string::npos) << first.err;
        EXPECT_NE(first.out.find("layer NewLayer"), std::string::npos) << first.out;
        for (const char* file : {"settings.json", "device.id"}) {
            EXPECT_TRUE(fs::is_regular_file(dir / c.data / file)) << file;
        }
        EXPECT_FALSE(fs::exists(dir / c.data / c.data));
        const std::string id = fileText(dir / c.data / "device.id");

        // The guide was seen: the next launch goes past it, with the same device.
        const GameRun second = runGame(dir, c.environment, script + " " + c.dataArgs);
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out.find("layer NewLayer"), std::string::npos) << second.out;
        EXPECT_EQ(fileText(dir / c.data / "device.id"), id);
    }
    // A data folder that cannot be made is told in one line; the game still runs.
    std::ofstream(dir / "plain") << "a file";
    const GameRun blocked = runGame(dir, "", script + " --data-dir plain/d");
    EXPECT_EQ(blocked.status, 0) << blocked.err;
    EXPECT_NE(blocked.err.find("the data directory " + (dir / "plain/d/").string() +
                               " cannot be created"),
              std::string::npos)
        << blocked.err;
    EXPECT_NE(blocked.out.find("layer NewLayer"), std::string::npos) << blocked.out;
    fs::remove_all(dir);
}

}  // namespace
