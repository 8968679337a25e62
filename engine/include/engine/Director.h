#pragma once
// The director runs the frame loop and the scene stack, and maps the design
// area onto the frame (the window or an offscreen picture).
//
// Scene changes take effect at the end of the current frame, after every
// update, timer and action of that frame has run; the old scene then exits
// and is cleaned up, and is destroyed once nothing holds it.
//
// Main thread only.

#include <cstdint>
#include <memory>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

enum class ResolutionPolicy {
    ShowAll,   // one uniform scale, the whole design area visible, borders as needed
    ExactFit,  // stretched to fill the frame
    // ShowAll when the frame's height / width is below the aspect threshold
    // (1.5 unless set), otherwise ExactFit; decided again when the frame changes.
    ByAspect,
};

class Director {
public:
    static Director* getInstance();
    static bool hasInstance();

    // Scenes.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return running_.get(); }
    size_t getSceneCount() const { return stack_.size(); }

    // One frame of dt seconds: actions, the scheduler (posted work, updates,
    // timers), then a pending scene change. Does nothing while stopped.
    void mainLoop(float dt);
    // Draws the running scene through a renderer (the backend calls it).
    void drawScene(Renderer& renderer);
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }
    // Stops and restarts the frame loop (the app going to the background).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Pauses updates, timers and actions while frames go on being drawn.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    uint64_t getTotalFrames() const { return frames_; }
    // How long the frame loop may sleep before the next frame has work: 0
    // while an action runs, a per-frame update is scheduled, posted work or
    // a scene change waits; otherwise the time until the next timer, at
    // most `limit` seconds.
    float getIdleTime(float limit) const;

    // Design area and frame.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    void setAspectThreshold(float heightOverWidth) { aspectThreshold_ = heightOverWidth; }
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frame_; }
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // The policy in force for the current frame (ByAspect resolved).
    ResolutionPolicy getEffectivePolicy() const { return effective_; }
    // Where the design area lands in the frame, in frame pixels (origin
    // top-left) and the scale on each axis.
    Rect getViewport() const { return viewport_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Frame pixels (origin top-left) to design units (origin bottom-left).
    Vec2 convertFrameToDesign(Vec2 framePoint) const;

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actions_.get(); }
    EventDispatcher* getEventDispatcher() const { return events_.get(); }

    // Asks the shell to quit after this frame.
    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }

    // Drops every scene, timer, action and listener: a clean state for the
    // next test or a shutdown.
    void reset();

private:
    Director();
    void applyNextScene();
    void updateViewport();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<EventDispatcher> events_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool nextIsPush_ = false;
    bool cleanupRunning_ = false;

    double interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool paused_ = false;
    bool ending_ = false;
    uint64_t frames_ = 0;

    Size design_{720, 1280};
    Size frame_{720, 1280};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    ResolutionPolicy effective_ = ResolutionPolicy::ShowAll;
    float aspectThreshold_ = 1.5f;
    Rect viewport_{0, 0, 720, 1280};
    float scaleX_ = 1, scaleY_ = 1;
};

}  // namespace engine
