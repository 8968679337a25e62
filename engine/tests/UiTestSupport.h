#pragma once
// Shared pieces of the widget and layout tests: a running scene with a
// scratch resource folder on the search path, small pictures written as
// PNG files, touch helpers, and a renderer that records what is drawn.

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PlatformTestSupport.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace uitest {

using Phase = engine::EventDispatcher::TouchPhase;

// A plain opaque picture of the given size.
inline void writePng(const std::string& path, int width, int height) {
    platform_test::writeFile(path, "");  // creates the folders
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 120, 40, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

class UiTest : public enginetest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::TextureCache::getInstance()->removeAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::TextureCache::getInstance()->removeAll();
    }
    // A file under the scratch resource root, found by its relative name.
    void resource(const std::string& name, const std::string& content) {
        platform_test::writeFile(files_.res(name), content);
    }
    void picture(const std::string& name, int width, int height) {
        writePng(files_.res(name), width, height);
    }
    static void drag(float x0, float y0, float x1, float y1, int steps = 4) {
        touch(Phase::Began, x0, y0);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            touch(Phase::Moved, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
        }
        touch(Phase::Ended, x1, y1);
    }

    platform_test::ScratchFiles files_;
};

// Records every draw call with the world rectangle it covers.
class RecordingRenderer : public engine::Renderer {
  public:
    struct Call {
        std::string kind;  // "texture", "fill", "clip"
        engine::Rect source;
        engine::Rect world;
        engine::Color4B color;
    };

    void drawTexture(engine::Texture2D&, const engine::Rect& source, const engine::Size& size,
                     const engine::AffineTransform& t, engine::Color4B modulate, bool,
                     bool) override {
        calls.push_back({"texture", source, worldRect(size, t), modulate});
    }
    void fillRect(const engine::Rect& rect, const engine::AffineTransform& t,
                  engine::Color4B color) override {
        calls.push_back({"fill", rect,
                         worldRect(rect.size, t * engine::AffineTransform::translation(
                                                      rect.origin.x, rect.origin.y)),
                         color});
    }
    void drawTriangles(engine::Texture2D*, const Vertex*, int,
                       const engine::AffineTransform&) override {}
    void pushClip(const engine::Rect& rect, const engine::AffineTransform& t) override {
        calls.push_back({"clip", rect, worldRect(rect.size, t), {}});
    }
    void popClip() override { calls.push_back({"unclip", {}, {}, {}}); }

    std::vector<Call> of(const std::string& kind) const {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }

    std::vector<Call> calls;

  private:
    static engine::Rect worldRect(const engine::Size& size, const engine::AffineTransform& t) {
        const engine::Vec2 a = t.apply({0, 0}), b = t.apply({size.width, size.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
};

}  // namespace uitest
