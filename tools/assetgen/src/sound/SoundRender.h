#pragma once
// Writes every sound of a manifest into the staging area; .mp3 files are
// encoded from a WAV by the lame encoder.

#include <string>

#include "../Staging.h"
#include "SoundManifest.h"

namespace assetgen {

struct SoundOptions {
    std::string lame = "lame";  // encoder program, looked up on PATH
    int jobs = 1;
};

// Runs `program` with `args` (no shell) and waits; the error tells why it failed.
Status runProgram(const std::string& program, const std::vector<std::string>& args);

Result<int> renderSounds(const SoundManifest& manifest, Staging& staging,
                         const SoundOptions& options);

}  // namespace assetgen
