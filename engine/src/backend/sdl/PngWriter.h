#pragma once
// Writes an RGBA picture as PNG, compressed for speed: screenshots are taken
// often (scripts, tests) and a 720 x 1280 frame at the default level spends
// most of a screenshot's time in deflate.

#include <SDL.h>

#include <string>

namespace engine {

bool writePngFast(SDL_Surface* rgba32, const std::string& path);

}  // namespace engine
