/*
 * Passes the host's lifecycle calls on to the launch sequence, the animation loop, the audio and
 * the running scene. Going to the background and coming back mirror each other: what one stops or
 * pauses, the other restarts.
 */
#include "app/FivaraAppDelegate.h"

#include "app/CBaseScene.h"
#include "app/LaunchSequence.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "match/SaveFileManager.h"

namespace {
CBaseScene* runningBaseScene() {
    // Gives null when no scene is running or when it is not a CBaseScene, so callers test the
    // result first.
    return dynamic_cast<CBaseScene*>(engine::Director::getInstance()->getRunningScene());
}
}  // namespace

bool FivaraAppDelegate::applicationDidFinishLaunching() { return app::runLaunchSequence(); }

void FivaraAppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    auto* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    if (CBaseScene* scene = runningBaseScene()) scene->EnterBackGround();
}

void FivaraAppDelegate::applicationWillTerminate() {
    // The scene's hook runs before the saves, so that whatever it stores there is included in the
    // final write.
    if (CBaseScene* scene = runningBaseScene()) scene->EnterBackGround();
    auto* saves = SaveFileManager::getInstance();
    saves->saveValueToXML();
    saves->deleteFileFD();  // what the match writer still holds goes to the disk now
}

void FivaraAppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    auto* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    if (CBaseScene* scene = runningBaseScene()) scene->EnterForeGround();
}
