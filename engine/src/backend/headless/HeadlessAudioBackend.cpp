/*
 * Records audio calls instead of playing sound. Playback methods build an AudioEvent through
 * makeEvent, or through fileEvent when a file name is involved, and record() appends it to events_
 * in call order. describedEvents() turns that log into one text line per event. Alongside the log,
 * two flags follow whether music is loaded and playing; they change in the play, pause, resume and
 * stop music calls.
 */
#include "engine/HeadlessAudioBackend.h"

#include <cstdio>

#include "engine/FileUtils.h"

namespace engine {

namespace {

const char* kindName(AudioEvent::Kind kind) {
    using K = AudioEvent::Kind;
    switch (kind) {
        case K::PlayEffect:
            return "playEffect";
        case K::PauseEffect:
            return "pauseEffect";
        case K::ResumeEffect:
            return "resumeEffect";
        case K::StopEffect:
            return "stopEffect";
        case K::PauseAllEffects:
            return "pauseAllEffects";
        case K::ResumeAllEffects:
            return "resumeAllEffects";
        case K::StopAllEffects:
            return "stopAllEffects";
        case K::PreloadEffect:
            return "preloadEffect";
        case K::UnloadEffect:
            return "unloadEffect";
        case K::PlayMusic:
            return "playMusic";
        case K::PauseMusic:
            return "pauseMusic";
        case K::ResumeMusic:
            return "resumeMusic";
        case K::StopMusic:
            return "stopMusic";
        case K::PreloadMusic:
            return "preloadMusic";
        case K::MusicVolume:
            return "musicVolume";
        case K::EffectsVolume:
            return "effectsVolume";
    }
    // Reached only by a value outside the cases above. With no default in the switch, a compiler
    // can warn when a new kind lacks its name.
    return "?";
}

// Decides whether describe() prints the file, loop and missing parts. A new kind that is built
// with fileEvent belongs in this list, or its file name stays out of the text.
bool takesFile(AudioEvent::Kind kind) {
    using K = AudioEvent::Kind;
    return kind == K::PlayEffect || kind == K::PreloadEffect || kind == K::UnloadEffect ||
           kind == K::PlayMusic || kind == K::PreloadMusic;
}

// Value-initialises the event, so that fields a caller leaves alone hold defaults rather than
// leftover memory.
AudioEvent makeEvent(AudioEvent::Kind kind, unsigned id = 0) {
    AudioEvent event{};
    event.kind = kind;
    event.id = id;
    return event;
}

}  // namespace

// The kind picks what follows the name: a looping effect "a.wav" that does not exist gives
// "playEffect a.wav loop (missing)", stopping effect 3 gives "stopEffect 3". The id, pitch, pan
// and gain of a played effect are kept in the event but not printed.
std::string AudioEvent::describe() const {
    using K = Kind;
    std::string line = kindName(kind);
    if (takesFile(kind)) {
        line += " " + file;
        if (loop) line += " loop";
        if (!found) line += " (missing)";
    } else if (kind == K::PauseEffect || kind == K::ResumeEffect || kind == K::StopEffect) {
        line += " " + std::to_string(id);
    } else if (kind == K::MusicVolume || kind == K::EffectsVolume) {
        char text[32];
        // Rounds to two decimals, so 0.5 reads " 0.50"; snprintf cuts an overlong number to the
        // buffer instead of running past it.
        std::snprintf(text, sizeof text, " %.2f", volume);
        line += text;
    }
    return line;
}

void HeadlessAudioBackend::record(AudioEvent event) {
    events_.push_back(std::move(event));
}

// The file is looked up at the moment of the call. A missing one is still recorded, with found
// false, and the caller carries on as usual.
AudioEvent HeadlessAudioBackend::fileEvent(AudioEvent::Kind kind, const std::string& file) const {
    AudioEvent event = makeEvent(kind);
    event.file = file;
    event.found = FileUtils::getInstance()->isFileExist(file);
    return event;
}

unsigned HeadlessAudioBackend::playEffect(const std::string& file, bool loop, float pitch,
                                          float pan, float gain) {
    AudioEvent event = fileEvent(AudioEvent::Kind::PlayEffect, file);
    // Each call takes a new id, even for the same file or a missing one, so that later pause,
    // resume and stop events can be matched to one playback.
    event.id = nextId_++;
    event.loop = loop;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    // record() takes its argument by value, so the local event keeps its id for the return below.
    record(event);
    return event.id;
}

void HeadlessAudioBackend::pauseEffect(unsigned id) {
    record(makeEvent(AudioEvent::Kind::PauseEffect, id));
}
void HeadlessAudioBackend::resumeEffect(unsigned id) {
    record(makeEvent(AudioEvent::Kind::ResumeEffect, id));
}
void HeadlessAudioBackend::stopEffect(unsigned id) {
    record(makeEvent(AudioEvent::Kind::StopEffect, id));
}
void HeadlessAudioBackend::pauseAllEffects() {
    record(makeEvent(AudioEvent::Kind::PauseAllEffects));
}
void HeadlessAudioBackend::resumeAllEffects() {
    record(makeEvent(AudioEvent::Kind::ResumeAllEffects));
}
void HeadlessAudioBackend::stopAllEffects() {
    record(makeEvent(AudioEvent::Kind::StopAllEffects));
}
void HeadlessAudioBackend::preloadEffect(const std::string& file) {
    record(fileEvent(AudioEvent::Kind::PreloadEffect, file));
}
void HeadlessAudioBackend::unloadEffect(const std::string& file) {
    record(fileEvent(AudioEvent::Kind::UnloadEffect, file));
}

void HeadlessAudioBackend::playMusic(const std::string& file, bool loop) {
    AudioEvent event = fileEvent(AudioEvent::Kind::PlayMusic, file);
    event.loop = loop;
    record(event);
    // Set whether or not the file was found; only the event tells the two apart.
    musicLoaded_ = true;
    musicPlaying_ = true;
}

void HeadlessAudioBackend::pauseMusic() {
    record(makeEvent(AudioEvent::Kind::PauseMusic));
    musicPlaying_ = false;
}

void HeadlessAudioBackend::resumeMusic() {
    record(makeEvent(AudioEvent::Kind::ResumeMusic));
    // Resuming counts as playing only while music is loaded: after playMusic and pauseMusic it
    // gives true, after stopMusic it stays false.
    musicPlaying_ = musicLoaded_;
}

void HeadlessAudioBackend::stopMusic() {
    record(makeEvent(AudioEvent::Kind::StopMusic));
    musicLoaded_ = false;
    musicPlaying_ = false;
}

// Leaves musicLoaded_ alone, so a preload followed by resumeMusic does not count as playing.
void HeadlessAudioBackend::preloadMusic(const std::string& file) {
    record(fileEvent(AudioEvent::Kind::PreloadMusic, file));
}

void HeadlessAudioBackend::setMusicVolume(float volume) {
    AudioEvent event = makeEvent(AudioEvent::Kind::MusicVolume);
    // Stored as given, without clamping.
    event.volume = volume;
    record(event);
}

void HeadlessAudioBackend::setEffectsVolume(float volume) {
    AudioEvent event = makeEvent(AudioEvent::Kind::EffectsVolume);
    event.volume = volume;
    record(event);
}

std::vector<std::string> HeadlessAudioBackend::describedEvents() const {
    std::vector<std::string> lines;
    lines.reserve(events_.size());
    for (const auto& event : events_) lines.push_back(event.describe());
    return lines;
}

}  // namespace engine
