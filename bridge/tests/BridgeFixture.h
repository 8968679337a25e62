/*
 * Runs each test against a real engine::Application without a window, on an empty scene. SetUp
 * makes a scratch directory, points the file utilities at it, drops state left in the singletons
 * and launches the host; TearDown undoes this in reverse. Tests then drive time themselves through
 * app and look at files with read and write. The singletons are shared by the whole process, so
 * the resets at both ends keep one test from seeing another's state.
 */
#pragma once
// A headless game host with a scratch writable directory and the built
// resources on the search path.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

namespace bridgetest {

class SceneDelegate : public engine::AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        return true;
    }
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // The process id and the test name keep parallel runs out of each other's directories.
        dir = fs::temp_directory_path() /
              ("fivara-bridge-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto* files = engine::FileUtils::getInstance();
        if (const char* res = std::getenv("FIVARA_RES_DIR")) files->setResourceRoots({res});
        files->setSearchPaths({"res-fivaraOnline-skin2/pub", "res-fivara-skin4/pub", "res-fivara-skin4/zh",
                               "PublicRes/pub", "PublicRes/zh"});
        // Set before the settings and the director are reset, so what is created afresh uses the
        // scratch directory.
        files->setWritablePath(dir.string());
        engine::UserDefault::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::ApplicationOptions options;
        options.headless = true;
        app = std::make_unique<engine::Application>(delegate, options);
        ASSERT_TRUE(app->launch());
        app->frame(1.0f / 60);
    }
    void TearDown() override {
        // The application goes first, while the director and the delegate it was given still
        // exist.
        app.reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        std::filesystem::remove_all(dir);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
    }
    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }

    std::filesystem::path dir;
    // Declared before app, so it is also destroyed after it.
    SceneDelegate delegate;
    std::unique_ptr<engine::Application> app;
};

}  // namespace bridgetest
