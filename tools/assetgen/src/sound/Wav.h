#pragma once
// 16-bit PCM mono WAV files.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "../Result.h"

namespace assetgen {

struct Pcm {
    int sampleRate = 44100;
    std::vector<int16_t> samples;
};

Status writeWav(const Pcm& pcm, const std::filesystem::path& path);
// Reads back what writeWav writes (and any plain 16-bit mono PCM WAV).
Result<Pcm> readWav(const std::filesystem::path& path);

}  // namespace assetgen
