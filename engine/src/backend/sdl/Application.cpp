/*
 * Drives the game: it opens the window, feeds input to the engine, steps the Director and shows
 * the result. launch() sets up SDL unless the application is headless and then starts the
 * delegate; run() and runFor() go on to repeat frame(), which takes input, updates and presents in
 * that order. A picture is drawn only when its signature changed or mustDraw_ asks for it, and a
 * frame without drawing may lead to a longer sleep. While background_ is set, injected input is
 * dropped and nothing is presented. terminate() shuts down once, whether run() or the destructor
 * gets there first.
 */
#include "engine/Application.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "Offscreen.h"
#include "SdlRenderer.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FrameSignature.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TextInput.h"
#include "engine/UserDefault.h"

namespace engine {

namespace {
Application* gInstance = nullptr;
// The fixed step of a headless runFor().
constexpr float kFrame = 1.0f / 60.0f;
// The longest idle sleep: a long stall is cut to this much game time (see
// pacedFrame), so sleeping longer would make timers late.
constexpr float kMaxIdleSeconds = 0.25f;

// Cuts to whole milliseconds, so a rest below 1 ms, or a negative one after a slow frame, returns
// at once. Without wakeOnInput the sleep runs its full length even when input arrives.
void sleepSeconds(double seconds, bool wakeOnInput) {
    const auto ms = static_cast<int>(seconds * 1000);
    if (ms <= 0) return;
    if (wakeOnInput) {
        SDL_WaitEventTimeout(nullptr, ms);  // leaves the event for pumpEvents
    } else {
        SDL_Delay(static_cast<Uint32>(ms));
    }
}
}  // namespace

struct Application::Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    // True from a left press until its release or cancellation. Motion and release events become
    // touches only while it is set.
    bool mouseDown = false;

    ~Window() {
        // The wrapper draws through sdl, so it must go first. Left to the member's own
        // destruction, it would go after this body had already destroyed the SDL renderer.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }

    // Frame size in drawable pixels (differs from window units on HiDPI).
    void updateFrameSize() const {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(sdl, &w, &h);
        Director::getInstance()->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    }
    // Mouse position (window units) to design coordinates.
    Vec2 toDesign(int x, int y) const {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(sdl, &pw, &ph);
        // Window units to pixels: in a window 800 units wide with 1600 pixels, x = 100 becomes
        // 200. The max keeps a zero-sized window from dividing by zero.
        const float px = static_cast<float>(x) * static_cast<float>(pw) / static_cast<float>(std::max(1, ww));
        const float py = static_cast<float>(y) * static_cast<float>(ph) / static_cast<float>(std::max(1, wh));
        return Director::getInstance()->convertFrameToDesign({px, py});
    }
};

Application::Application(AppDelegate& delegate, ApplicationOptions options)
    : delegate_(delegate), options_(std::move(options)) {
    gInstance = this;
    // Headless time stands still except for the steps that frame() adds, so a run does not depend
    // on the speed of the machine.
    Clock::instance().setManual(options_.headless);
}

Application::~Application() {
    // The delegate gets its last call while the window still exists; the window in turn has to go
    // before the video subsystem is closed.
    terminate();
    window_.reset();
    if (gInstance == this) gInstance = nullptr;
    if (!options_.headless) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Application* Application::getInstance() { return gInstance; }

bool Application::launch() {
    // A repeated call succeeds without starting the delegate again.
    if (launched_) return true;
    if (!options_.headless) {
        // Has to be set before the window is created. "0" keeps SDL from asking an X11 window
        // manager to bypass its compositor.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // The software renderer drawing into the window's own framebuffer: the
        // same pixels as our screenshots, a frame well inside 16 ms, and none
        // of the 50 to 100 MB a GL driver maps. SDL_RENDER_DRIVER still picks
        // another renderer for whoever wants one.
        const bool chosenDriver = SDL_getenv("SDL_RENDER_DRIVER") != nullptr;
        if (!chosenDriver) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError(std::string("cannot open the display: ") + SDL_GetError());
            return false;
        }
        window_ = std::make_unique<Window>();
        window_->window = SDL_CreateWindow(
            options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            options_.windowWidth, options_.windowHeight,
            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_->window) {
            logError(std::string("cannot open a window: ") + SDL_GetError());
            return false;
        }
        // With flags 0 the driver named in SDL_RENDER_DRIVER is not ruled out by a demand for
        // software rendering; without that variable only a software renderer qualifies.
        window_->sdl = SDL_CreateRenderer(window_->window, -1,
                                          chosenDriver ? 0 : SDL_RENDERER_SOFTWARE);
        if (!window_->sdl) {
            logError(std::string("cannot draw into the window: ") + SDL_GetError());
            return false;
        }
        window_->renderer = std::make_unique<SdlRenderer>(window_->sdl);
        // Done before the delegate starts, so that the Director already knows the real frame size
        // when the first scene is built.
        window_->updateFrameSize();
        // Work posted by another thread ends an idle sleep at once.
        setMainThreadWakeHook([] {
            // SDL_PushEvent may be called from any thread. pumpEvents() has no case for this
            // event, so its whole effect is to end the wait in sleepSeconds().
            SDL_Event wake{};
            wake.type = SDL_USEREVENT;
            SDL_PushEvent(&wake);
        });
        // Typing is on only while a text field is attached, so that keys do
        // not turn into text (and no input method pops up) elsewhere.
        SDL_StopTextInput();
        Window* window = window_.get();
        TextInput::getInstance()->setActivationHook([window](bool active, const Rect& area) {
            if (!active) {
                SDL_StopTextInput();
                return;
            }
            auto* director = Director::getInstance();
            const Rect vp = director->getViewport();
            // Design y grows upwards while SDL's y grows downwards, so the top edge is measured
            // from the top: with a design height of 640 and getMaxY() at 100, top is 540.
            const float top = director->getWinSize().height - area.getMaxY();
            int ww = 1, wh = 1, pw = 1, ph = 1;
            SDL_GetWindowSize(window->window, &ww, &wh);
            SDL_GetRendererOutputSize(window->sdl, &pw, &ph);
            // The reverse of the scaling in toDesign(): pixels back to window units, 0.5 for 800
            // units over 1600 pixels.
            const float toWindowX = static_cast<float>(ww) / static_cast<float>(std::max(1, pw));
            const float toWindowY = static_cast<float>(wh) / static_cast<float>(std::max(1, ph));
            SDL_Rect r{static_cast<int>((vp.origin.x + area.getMinX() * director->getScaleX()) * toWindowX),
                       static_cast<int>((vp.origin.y + top * director->getScaleY()) * toWindowY),
                       static_cast<int>(area.size.width * director->getScaleX() * toWindowX),
                       static_cast<int>(area.size.height * director->getScaleY() * toWindowY)};
            SDL_SetTextInputRect(&r);  // where the input method shows its candidates
            SDL_StartTextInput();
        });
    }
    // Set before the delegate runs, so that terminate() still does its work when the delegate
    // reports failure.
    launched_ = true;
    return delegate_.applicationDidFinishLaunching();
}

// Empties the SDL queue at the start of a frame. Without a window it does nothing; input then
// comes from direct calls to the inject methods.
void Application::pumpEvents() {
    if (!window_) return;
    using Phase = EventDispatcher::TouchPhase;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: requestQuit(); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        window_->updateFrameSize();
                        // The scene may be unchanged, yet the old picture no longer fits the
                        // window, so the signature check has to be overruled.
                        mustDraw_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED: mustDraw_ = true; break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_MAXIMIZED: enterForeground(); break;
                    case SDL_WINDOWEVENT_LEAVE:
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The release may never reach this window, so the touch is cancelled now.
                        // Clearing mouseDown also drops a release that does arrive later.
                        if (window_->mouseDown) {
                            window_->mouseDown = false;
                            Director::getInstance()->getEventDispatcher()->cancelTouch();
                        }
                        break;
                    default: break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    window_->mouseDown = true;
                    injectTouch(Phase::Began, window_->toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (window_->mouseDown) {
                    injectTouch(Phase::Moved, window_->toDesign(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // A release without a live press is ignored, for example after the touch was
                // cancelled by the pointer leaving the window.
                if (e.button.button == SDL_BUTTON_LEFT && window_->mouseDown) {
                    window_->mouseDown = false;
                    injectTouch(Phase::Ended, window_->toDesign(e.button.x, e.button.y));
                }
                break;
            case SDL_TEXTINPUT: injectText(e.text.text); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool pressed = e.type == SDL_KEYDOWN;
                const SDL_Keycode k = e.key.keysym.sym;
                if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    // Holding the key gives one Back press, not a stream of them.
                    if (!e.key.repeat) injectKey(KeyCode::Back, pressed);
                } else if (k == SDLK_BACKSPACE) {
                    // Held backspace repeats while typing.
                    if (!e.key.repeat || TextInput::getInstance()->isAttached()) {
                        injectKey(KeyCode::Backspace, pressed);
                    }
                } else if ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && !e.key.repeat) {
                    injectKey(KeyCode::Return, pressed);
                }
                break;
            }
            default: break;
        }
    }
}

// Not a plain query: it stores the new signature and clears mustDraw_, so a second call on the
// same scene returns false. Call it once per frame and only when a true result will be acted on.
bool Application::pictureChanged() {
    const uint64_t signature = FrameSignature::ofRunningScene();
    const bool changed = mustDraw_ || signature != shownSignature_;
    shownSignature_ = signature;
    mustDraw_ = false;
    return changed;
}

void Application::present() {
    // Cleared first so that each early return counts as not drawn; pacedFrame() reads it to decide
    // whether it may idle.
    drewLastFrame_ = false;
    // Leaves before pictureChanged(), so a pending mustDraw_ survives the time in the background.
    if (background_ || (!window_ && !options_.traceDrawing)) return;
    if (!pictureChanged()) return;
    drewLastFrame_ = true;
    ++drawnFrames_;
    // With traceDrawing and no window, the frames that would be drawn are counted but not
    // rendered.
    if (!window_) return;
    auto* director = Director::getInstance();
    // Set again for each drawn frame, since a resize changes the frame size the Director works
    // with.
    window_->renderer->setMapping(director->getViewport(), director->getScaleX(),
                                  director->getScaleY(), director->getWinSize().height);
    window_->renderer->beginFrame({18, 14, 10, 255});  // the letterbox colour
    director->drawScene(*window_->renderer);
    SDL_RenderPresent(window_->sdl);
}

// The order matters: input is taken before the update so that it counts in this frame, and the
// manual clock moves first so that the update reads the new time. Presenting comes last and shows
// the outcome of both.
void Application::frame(float dt) {
    pumpEvents();
    if (options_.headless) Clock::instance().advance(dt);
    Director::getInstance()->mainLoop(dt);
    if (Director::getInstance()->isEnding()) requestQuit();
    present();
}

// Expects launch() to have been called, and does not terminate at the end. Unlike run(), it keeps
// stepping while in the background.
void Application::runFor(double seconds) {
    if (options_.headless) {
        // Rounds to the nearest whole frame: 0.02 s is 1.2 frames and runs 1, 0.005 s is 0.3 and
        // runs none. The max turns a negative time into no frames.
        const int count = std::max(0, static_cast<int>(seconds / kFrame + 0.5));
        for (int i = 0; i < count && !isQuitRequested(); ++i) frame(kFrame);
        return;
    }
    const double deadline = Clock::instance().nowSeconds() + seconds;
    double last = Clock::instance().nowSeconds();
    while (!isQuitRequested() && Clock::instance().nowSeconds() < deadline) {
        pacedFrame(last, deadline);
    }
}

// Runs one frame and sleeps for what is left of its interval. last is the caller's record of the
// previous frame's start and is updated here; after a 2 s stall the frame still gets a dt of only
// 0.25.
void Application::pacedFrame(double& last, double deadline) {
    const double interval = Director::getInstance()->getAnimationInterval();
    const double now = Clock::instance().nowSeconds();
    // A long stall (a debugger, a slow disk) must not fast-forward the game.
    const float dt = static_cast<float>(std::min(now - last, double{kMaxIdleSeconds}));
    // Takes the start of the frame, not its end, so the time spent working and sleeping is part of
    // the next dt.
    last = now;
    frame(dt);
    const double spent = Clock::instance().nowSeconds() - now;
    double rest = interval - spent;
    // Nothing changed and nothing is due: sleep until input or the next
    // timer rather than going round for frames that look the same.
    const double idle = drewLastFrame_ ? 0.0 : Director::getInstance()->getIdleTime(kMaxIdleSeconds);
    // A frame that drew has an idle time of 0 and so keeps the normal pace. Otherwise, with 0.25 s
    // until something is due and 0.002 s spent, the rest grows to 0.248 s.
    const bool idling = idle > interval;
    if (idling) rest = idle - spent;
    // Never sleeps past the deadline; run() passes infinity, which leaves the rest as it is. Only
    // an idle sleep is ended early by input.
    sleepSeconds(std::min(rest, deadline - Clock::instance().nowSeconds()), idling);
}

// Returns 1 when launching fails and 0 after a normal quit.
int Application::run() {
    if (!launched_ && !launch()) return 1;
    double last = Clock::instance().nowSeconds();
    while (!isQuitRequested()) {
        if (background_) {
            // Nothing is drawn or updated; wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
            pumpEvents();
            // Moves the start along while waiting, so that the time in the background is not
            // handed to the game as one long step.
            last = Clock::instance().nowSeconds();
            continue;
        }
        if (options_.headless) {
            // No sleep here: headless frames follow each other as fast as they can, each worth one
            // animation interval.
            frame(static_cast<float>(Director::getInstance()->getAnimationInterval()));
        } else {
            pacedFrame(last, std::numeric_limits<double>::infinity());
        }
    }
    terminate();
    return 0;
}

// Draws the scene afresh into an Offscreen instead of reading the window, and leaves the signature
// and mustDraw_ as they were. False means the target could not be used or the file could not be
// saved.
bool Application::saveScreenshot(const std::string& path) {
    Offscreen offscreen;
    if (!offscreen.valid()) return false;
    offscreen.draw();
    return offscreen.savePng(path);
}

// The point must already be in design coordinates; pumpEvents() converts mouse positions before
// calling.
void Application::injectTouch(EventDispatcher::TouchPhase phase, Vec2 designPoint) {
    if (background_) return;
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, designPoint);
}

void Application::injectKey(KeyCode code, bool pressed) {
    if (background_) return;
    // While a field takes typing, backspace edits it and return ends the
    // typing; neither reaches the game's key listeners then.
    // The release of a key whose press went to the field goes there too, even
    // when the press ended the typing.
    auto* typing = TextInput::getInstance();
    const bool editing = code == KeyCode::Backspace || code == KeyCode::Return;
    // std::erase removes every entry for the key at once, which matters because a held backspace
    // adds one for each repeat. For a return that ended the typing, the release stops here, so
    // listeners never see a release without its press.
    if (editing && !pressed && std::erase(keysHeldByTyping_, code) > 0) return;
    if (editing && pressed && typing->isAttached()) {
        keysHeldByTyping_.push_back(code);
        // A newline is the field's own cue to end the typing.
        code == KeyCode::Backspace ? typing->deleteBackward() : typing->insertText("\n");
        return;
    }
    Director::getInstance()->getEventDispatcher()->dispatchKey(code, pressed);
}

void Application::injectText(const std::string& utf8) {
    if (!background_) TextInput::getInstance()->insertText(utf8);
}

void Application::enterBackground() {
    // Minimising can bring both a minimised and a hidden event; the second is ignored, so the
    // delegate hears of it once.
    if (background_ || !launched_) return;
    background_ = true;
    // Goes straight to the dispatcher, since no release will be accepted from here on and a
    // pressed widget would otherwise stay pressed.
    Director::getInstance()->getEventDispatcher()->cancelTouch();
    if (window_) window_->mouseDown = false;
    // Told before the flush, so that settings it stores now are written as well.
    delegate_.applicationDidEnterBackground();
    // A phone may end the process while it is in the background.
    UserDefault::getInstance()->flush();
}

void Application::enterForeground() {
    // Also ignores the shown event of a window that was never in the background.
    if (!background_) return;
    background_ = false;
    mustDraw_ = true;
    delegate_.applicationWillEnterForeground();
}

// Only sets a flag: the frame in progress runs to its end and the loops stop at their next check.
void Application::requestQuit() { quit_ = true; }

bool Application::isQuitRequested() const {
    return quit_ || Director::getInstance()->isEnding();
}

void Application::terminate() {
    if (!launched_ || terminated_) return;
    terminated_ = true;
    setMainThreadWakeHook(nullptr);
    // Comes before UserDefault and the audio backend go, so that the delegate can still store
    // settings and stop sounds.
    delegate_.applicationWillTerminate();
    UserDefault::destroyInstance();  // writes what is still pending
    AudioEngine::setBackend(nullptr);
}

std::string Application::getClipboardText() const {
    // Headless runs keep their own string and leave the system clipboard alone.
    if (!window_) return headlessClipboard_;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocated the text, so SDL has to free it, after it has been copied into result.
    SDL_free(text);
    return result;
}

void Application::setClipboardText(const std::string& text) {
    if (window_) {
        SDL_SetClipboardText(text.c_str());
    } else {
        headlessClipboard_ = text;
    }
}

}  // namespace engine
