#pragma once
// The sound manifest: one recipe per effect file. Names ending in .wav are
// written as 16-bit WAV, names ending in .mp3 are encoded from one.

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "../Result.h"
#include "Synth.h"

namespace assetgen {

struct SoundEntry {
    std::string file;    // e.g. sound/effect/go.wav
    std::string folder;  // resource folder; sounds have no words and go to pub
    std::string comment;
    std::variant<synth::Strike, synth::Melody> recipe;
    synth::Finish finish;
    int bitrate = 128;  // kbit/s for .mp3

    std::string outputPath() const { return folder + "/pub/" + file; }
    bool mp3() const;
};

struct SoundManifest {
    std::vector<SoundEntry> sounds;
};

Result<SoundManifest> parseSoundManifest(const std::string& jsonText,
                                         const std::string& sourceName);
Result<SoundManifest> loadSoundManifest(const std::filesystem::path& path);

// Synthesises one entry.
Pcm synthesise(const SoundEntry& entry);

}  // namespace assetgen
