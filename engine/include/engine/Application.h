#pragma once
// The application host: opens the window (or runs without one), feeds input
// to the engine, drives the frame loop and tells the game when it goes to the
// background or comes back.
//
// Windowed: real time, the 720 x 1280 design area scaled into a resizable
// window, the mouse as one finger, Escape as key 6 (back) and Backspace as
// key 7; minimising or hiding the window sends the game to the background.
// Headless: no window and virtual time (each frame advances the clock by its
// length at once); a frame is drawn offscreen only when a screenshot asks.
//
// A frame that would look like the one before is not drawn, and while
// nothing is due (no action, no per-frame update, no timer for a while) the
// windowed loop sleeps until input, posted work or the next timer.
//
// Main thread only; one instance at a time.

#include <memory>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Events.h"
#include "engine/Math.h"

namespace engine {

class AppDelegate {
public:
    virtual ~AppDelegate() = default;
    // Called once after the host is up; builds the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Called once before the process leaves the frame loop for good.
    virtual void applicationWillTerminate() {}
};

struct ApplicationOptions {
    bool headless = false;
    std::string title = "Fivara";
    int windowWidth = 540;  // initial window size in screen pixels
    int windowHeight = 960;
    // Headless: still work out which frames a window would draw (tests).
    bool traceDrawing = false;
};

class Application {
public:
    Application(AppDelegate& delegate, ApplicationOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running instance, or null.
    static Application* getInstance();

    // Opens the window (unless headless) and calls the launch callback.
    bool launch();
    // The interactive loop: frames in real time until the game quits or the
    // window closes. Returns the exit status.
    int run();
    // Runs frames of 1/60 s for the given time: virtual in headless mode, real
    // (paced, with input handled) with a window.
    void runFor(double seconds);
    // One frame of dt seconds: input (windowed), clock (headless), engine
    // update, drawing and presenting (windowed).
    void frame(float dt);

    // Renders the current scene offscreen at the design size and writes a PNG.
    bool saveScreenshot(const std::string& path);

    // Input injection in design coordinates (the script driver uses these).
    void injectTouch(EventDispatcher::TouchPhase phase, Vec2 designPoint);
    void injectKey(KeyCode code, bool pressed);
    // Typed text for the attached text field (nothing when none is attached).
    void injectText(const std::string& utf8);

    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return background_; }

    // Frames whose picture differed from the one before: drawn with a
    // window, counted without one when traceDrawing is set.
    uint64_t getDrawnFrames() const { return drawnFrames_; }

    void requestQuit();
    bool isQuitRequested() const;
    bool isHeadless() const { return options_.headless; }

    // The system clipboard; without a window, a clipboard of this process.
    std::string getClipboardText() const;
    void setClipboardText(const std::string& text);

private:
    struct Window;
    void pumpEvents();
    void present();
    // True when the running scene no longer looks as it was last drawn.
    bool pictureChanged();
    // Windowed: one frame in real time since `last`, then the rest of the
    // frame interval, or longer while idle; never past `deadline`.
    void pacedFrame(double& last, double deadline);
    void terminate();

    AppDelegate& delegate_;
    ApplicationOptions options_;
    std::unique_ptr<Window> window_;
    bool launched_ = false;
    bool background_ = false;
    bool quit_ = false;
    bool terminated_ = false;
    bool mustDraw_ = true;  // the window lost its picture (resized, exposed)
    bool drewLastFrame_ = false;
    uint64_t shownSignature_ = 0;
    uint64_t drawnFrames_ = 0;
    std::vector<KeyCode> keysHeldByTyping_;
    std::string headlessClipboard_;
};

}  // namespace engine
