#pragma once
// The real game, launched headless in a scratch writable directory with the
// built resources: tap, wait and look at the running scene.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/FivaraAppDelegate.h"
#include "bridge/PlatformBridge.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HeadlessAudioBackend.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/WorkerThreads.h"
#include "match/SaveFileManager.h"
#include "sound/SoundManager.h"

namespace screentest {

class ScreenTest : public ::testing::Test {
  protected:
    // Tests may set these before calling launch().
    std::string intent;
    std::string locale = "zh_CN";
    // fivara.conf as launch() writes it: by default the game reaches for no
    // server, so screen tests never depend on one running on this machine.
    std::string conf = "ranking_host = none\n";
    // Count the frames a window would draw (Application::getDrawnFrames).
    bool traceDrawing = false;

    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() /
              ("fivara-screen-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto* files = engine::FileUtils::getInstance();
        if (const char* res = std::getenv("FIVARA_RES_DIR")) files->setResourceRoots({res});
        files->setWritablePath(dir.string());
    }

    void TearDown() override {
        shutDown();
        engine::AudioEngine::setBackend(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The game quits: the host goes, and everything kept in memory with it.
    void shutDown() {
        engine::waitForWorkerThreads(60);
        app.reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        SaveFileManager::resetForTesting();
    }

    // Starts the game as the desktop shell does, then runs the first frame.
    void launch() {
        // The host drops the audio backend when it goes, so each run gets one.
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        audio = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
        bridge::configureDesktop({intent, locale});
        std::ofstream(dir / "fivara.conf") << conf;
        engine::ApplicationOptions options;
        options.headless = true;
        options.traceDrawing = traceDrawing;
        app = std::make_unique<engine::Application>(delegate, options);
        ASSERT_TRUE(app->launch());
        frame();
    }

    // A new process on the same data: everything kept in memory is dropped.
    void relaunch() {
        shutDown();
        launch();
    }

    void frame() { app->frame(1.0f / 60); }
    void wait(double seconds) { app->runFor(seconds); }
    // With FIVARA_SHOT_DIR set, the current frame goes to NAME-LOCALE.png there
    // (for looking at the screens; nothing is checked).
    void snapshot(const std::string& name) {
        const char* out = std::getenv("FIVARA_SHOT_DIR");
        if (!out) return;
        frame();
        app->saveScreenshot(std::string(out) + "/" + name + "-" + locale + ".png");
    }
    // Frames with real time between them, for answers that come over sockets,
    // until done; at most 20 s of game time.
    bool untilOnline(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            wait(0.05);
        }
        return done();
    }
    // Launches with fivara.conf pointing the game at a server's gateway.
    void launchAgainstGateway(uint16_t gatewayPort) {
        conf = "ranking_host = none\ngateway_port = " + std::to_string(gatewayPort) + "\n";
        launch();
    }
    void tap(float x, float y) {
        using Phase = engine::EventDispatcher::TouchPhase;
        app->injectTouch(Phase::Began, {x, y});
        frame();
        app->injectTouch(Phase::Ended, {x, y});
        frame();
    }
    void back() {
        app->injectKey(engine::KeyCode::Back, true);
        app->injectKey(engine::KeyCode::Back, false);
        frame();
    }
    // Taps the middle of the node with this name anywhere in the running scene.
    void tapNamed(const std::string& name) {
        engine::Node* node = find(name);
        ASSERT_NE(node, nullptr) << "no node named " << name;
        ASSERT_TRUE(node->isVisibleOnScreen()) << name << " is hidden";
        const engine::Size s = node->getContentSize();
        const engine::Vec2 p = node->convertToWorldSpace({s.width / 2, s.height / 2});
        tap(p.x, p.y);
    }
    engine::Node* find(const std::string& name) const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return nullptr;
        return scene->getName() == name ? scene : scene->findByName(name);
    }
    std::string sceneName() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene ? scene->getName() : "";
    }

    std::filesystem::path dir;
    FivaraAppDelegate delegate;
    std::unique_ptr<engine::Application> app;
    engine::HeadlessAudioBackend* audio = nullptr;
};

}  // namespace screentest
