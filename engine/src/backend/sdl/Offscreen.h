#pragma once
// Draws the running scene at the design size into a picture in memory with
// SDL's software renderer, for screenshots in both modes and for benchmarks.

#include <SDL.h>

#include <memory>
#include <string>

#include "SdlRenderer.h"

namespace engine {

class Offscreen {
public:
    Offscreen();
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    // Draws the running scene; the picture is kept until the next draw.
    void draw();
    bool savePng(const std::string& path) const;
    SDL_Surface* surface() const { return surface_; }

private:
    int width_ = 0, height_ = 0;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
