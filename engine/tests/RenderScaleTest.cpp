// Pictures drawn larger than their pixels are filtered, not doubled.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <vector>

#include "../src/backend/sdl/SdlRenderer.h"
#include "engine/Texture2D.h"

using namespace engine;

// A 20 x 20 white picture with one black column, drawn at 1.5 times its
// size: nearest-pixel scaling makes that column 1 or 2 pixels of pure black
// and white, filtering gives grey edges.
TEST(RenderScale, ScaledPicturesAreFilteredLinearly) {
    constexpr int kSide = 20, kLine = 9;
    std::vector<uint8_t> rgba(kSide * kSide * 4, 255);
    for (int y = 0; y < kSide; ++y) {
        uint8_t* px = &rgba[(y * kSide + kLine) * 4];
        px[0] = px[1] = px[2] = 0;
    }
    RefPtr<Texture2D> texture = Texture2D::createFromRGBA(kSide, kSide, rgba.data());
    ASSERT_TRUE(texture);

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(sdl, nullptr);
    {
        SdlRenderer renderer(sdl);
        renderer.setMapping(Rect(0, 0, 30, 30), 1.5f, 1.5f, kSide);
        renderer.beginFrame({255, 255, 255, 255});
        renderer.drawTexture(*texture, Rect(0, 0, kSide, kSide), Size(kSide, kSide),
                             AffineTransform::identity(), {255, 255, 255, 255}, false, false);
        SDL_RenderFlush(sdl);
        std::set<int> greys;
        const auto* row = static_cast<const uint8_t*>(target->pixels) + 15 * target->pitch;
        for (int x = 0; x < 30; ++x) {
            const int red = row[x * 4];
            if (red > 16 && red < 240) greys.insert(red);
        }
        EXPECT_FALSE(greys.empty()) << "the column came out with hard edges";
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}
