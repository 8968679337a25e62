#pragma once
// A fresh settings store in a scratch folder, a fresh SoundManager and a
// recording audio backend for each test; "relaunch" drops both instances so
// that the next use reads the stored settings as a new process would.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/HeadlessAudioBackend.h"
#include "engine/UserDefault.h"
#include "sound/SoundManager.h"

namespace soundtest {

class SoundFixture {
  protected:
    SoundFixture() {
        engine::UserDefault::destroyInstance();
        SoundManager::destroyInstance();
        auto backend = std::make_unique<engine::HeadlessAudioBackend>();
        audio_ = backend.get();
        engine::AudioEngine::setBackend(std::move(backend));
    }
    ~SoundFixture() {
        SoundManager::destroyInstance();
        engine::UserDefault::destroyInstance();
    }

    static void relaunch() {
        SoundManager::destroyInstance();
        engine::UserDefault::destroyInstance();
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    static SoundManager* sound() { return SoundManager::getInstance(); }

    // What was played or done since the last call, one line each
    // ("playEffect sound/effect/go.wav"); no sound file exists here, so the
    // backend's "(missing)" note is left out.
    std::vector<std::string> heard() {
        std::vector<std::string> lines;
        for (std::string line : audio_->describedEvents()) {
            const std::string note = " (missing)";
            if (line.ends_with(note)) line.erase(line.size() - note.size());
            lines.push_back(line);
        }
        audio_->clearEvents();
        return lines;
    }

    platform_test::ScratchFiles files_;
    engine::HeadlessAudioBackend* audio_ = nullptr;
};

}  // namespace soundtest
