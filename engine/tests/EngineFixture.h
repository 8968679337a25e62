#pragma once
// A clean director with a running scene, and frames stepped by hand.

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

namespace enginetest {

// Counts live instances so tests can prove when a node is destroyed.
struct LiveCounter {
    static int& count() {
        static int n = 0;
        return n;
    }
};

class CountedNode : public engine::Node {
public:
    CountedNode() { ++LiveCounter::count(); }
    ~CountedNode() override { --LiveCounter::count(); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->reset();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        frame();  // the scene enters
    }
    void TearDown() override {
        scene = nullptr;
        director()->reset();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame(float dt = 1.0f / 60.0f) { director()->mainLoop(dt); }
    static void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    static void touch(engine::EventDispatcher::TouchPhase phase, float x, float y) {
        director()->getEventDispatcher()->dispatchTouch(phase, {x, y});
    }
    static void tap(float x, float y) {
        touch(engine::EventDispatcher::TouchPhase::Began, x, y);
        touch(engine::EventDispatcher::TouchPhase::Ended, x, y);
    }

    engine::RefPtr<engine::Scene> scene;
};

}  // namespace enginetest
