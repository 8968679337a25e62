/*
 * Sets up an SDL surface of the design size, a software renderer that draws into it and an
 * SdlRenderer on top; if a step fails it is logged and renderer_ stays null, so draw() does
 * nothing.
 */
#include "Offscreen.h"

#include "PngWriter.h"

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

Offscreen::Offscreen() {
    const Size design = Director::getInstance()->getWinSize();
    width_ = static_cast<int>(design.width);
    height_ = static_cast<int>(design.height);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        logError(std::string("offscreen picture: ") + SDL_GetError());
        return;
    }
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdl_) {
        logError(std::string("offscreen renderer: ") + SDL_GetError());
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdl_);
    renderer_->setMapping(Rect(0, 0, design.width, design.height), 1, 1, design.height);
}

Offscreen::~Offscreen() {
    // SdlRenderer's destructor still deals with textures made by sdl_, so it goes first; the
    // surface goes last because sdl_ draws into it.
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Offscreen::draw() {
    if (!renderer_) return;
    renderer_->beginFrame({0, 0, 0, 255});
    Director::getInstance()->drawScene(*renderer_);
    // SDL may batch draw calls; flushing puts them into surface_ before anyone reads it.
    SDL_RenderFlush(sdl_);
}

bool Offscreen::savePng(const std::string& path) const {
    if (!surface_) return false;
    return writePngFast(surface_, path);
}

}  // namespace engine
