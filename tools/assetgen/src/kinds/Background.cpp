// Full-screen backgrounds: an ink-wash landscape (sky, sun, mist and layered
// ridges), linen cloth, old paper or dark wood; all with fine grain and a
// vignette, optionally decorated with stones and blossom branches.

#include <cmath>
#include <cstdint>
#include <functional>

#include "../Canvas.h"
#include "../Painter.h"
#include "Branch.h"
#include "Kinds.h"

namespace assetgen {

namespace {

struct DecorStone {
    double x, y, d;
    bool black;
};

}  // namespace

// Takes a surface rather than a cairo context and sets its pixels directly, so it has to run
// before anything is drawn on top.
void paintPaper(cairo_surface_t* target, const Color& top, const Color& bottom, unsigned seed) {
    const int H = cairo_image_surface_get_height(target);
    fillPerPixel(target, [&](int x, int y) {
        const double t = double(y) / H;
        const double blot = fractalNoise(x * 0.006, y * 0.006, 4, seed);
        // Two noises stretched at right angles are multiplied: one changes quickly across x, the
        // other quickly down y. The product is large only where both are, which breaks the streaks
        // into short crossing flecks.
        const double fibre =
            valueNoise(x * 0.25, y * 0.03, seed + 4) * valueNoise(x * 0.03, y * 0.25, seed + 5);
        return top.mix(bottom, t).shade((0.5 - blot) * 0.1 - fibre * 0.05);
    });
}

namespace {

// Holds the parsed settings for the four scenes. A landscape uses sky and ridges, the others use
// texture, and the finishing steps in paint are shared. Stone positions are already in pixels
// here, while the sun and ridge positions are still fractions of the canvas.
struct BackgroundRecipe final : Painter {
    std::string scene = "landscape";
    Color top, bottom, sun, mist;
    std::vector<Color> mountains;
    double sunX = 0.7, sunY = 0.25, sunRadius = 60, ridgeTop = 0.45, ridgeBottom = 0.85;
    double ridgeHeight = 0.12, clouds = 0.5, grain = 0.06, vignetteStrength = 0.35;
    unsigned seed = 11;
    std::vector<DecorStone> stones;
    std::vector<BranchStyle> branches;

    void sky(cairo_t* cr, int W, int H) const {
        fillPerPixel(cairo_get_target(cr), [&](int x, int y) {
            const double t = double(y) / H;
            Color c = top.mix(bottom, t);
            if (clouds > 0) {
                const double n = fractalNoise(x * 0.004, y * 0.018, 5, seed + 21);
                // Noise up to 0.52 gives clear sky; 0.72 gives (0.72 - 0.52) * 3 = 0.6 before
                // scaling by clouds. The second clamp keeps clouds at full strength in the top
                // seventh and fades them out by about 86% of the height.
                const double k = std::clamp((n - 0.52) * 3.0, 0.0, 1.0) * clouds *
                                 std::clamp(1.2 - t * 1.4, 0.0, 1.0);
                c = c.mix(Color{1, 1, 1, 1}, k * 0.55);
            }
            return c;
        });
        (void)W;
        if (sun.a > 0) {
            const double sx = sunX * W, sy = sunY * H;
            // The glow reaches four times the sun's radius and ends at alpha 0. A gradient keeps
            // its last stop beyond its end, so painting the whole canvas adds nothing outside it.
            cairo_pattern_t* p = cairo_pattern_create_radial(sx, sy, 0, sx, sy, sunRadius * 4);
            cairo_pattern_add_color_stop_rgba(p, 0, sun.r, sun.g, sun.b, 0.55 * sun.a);
            cairo_pattern_add_color_stop_rgba(p, 1, sun.r, sun.g, sun.b, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
            cairo_arc(cr, sx, sy, sunRadius, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, sun.r, sun.g, sun.b, 0.85 * sun.a);
            cairo_fill(cr);
        }
    }

    void ridges(cairo_t* cr, int W, int H) const {
        const size_t n = mountains.size();
        for (size_t i = 0; i < n; ++i) {
            // Ridges are drawn from back to front, so later ones cover earlier ones. With three, f
            // is 0, 0.5 and 1, and at H 1000 the default bases are 450, 650 and 850. A single
            // ridge takes f = 1, which avoids dividing by zero.
            const double f = n > 1 ? double(i) / (n - 1) : 1.0;
            const double base = H * (ridgeTop + (ridgeBottom - ridgeTop) * f);
            const double amp = H * ridgeHeight * (1.0 - 0.35 * f);
            const double freq = 0.0035 * (1 + f * 0.8);
            cairo_move_to(cr, 0, H);
            for (int x = 0; x <= W; x += 2) {
                const double n1 = fractalNoise(x * freq, 3.7 * i, 5, seed + i * 7);
                // The power flattens middling noise (0.5 becomes about 0.33) and leaves high peaks
                // standing. A crest rises at most 1.6 * amp above base, which is where the colour
                // gradient below begins.
                const double peak = std::pow(std::clamp(n1, 0.0, 1.0), 1.6);
                cairo_line_to(cr, x, base - amp * peak * 1.6);
            }
            cairo_line_to(cr, W, H);
            cairo_close_path(cr);
            const Color c = mountains[i];
            fillVertical(cr, base - amp * 1.6, amp * 1.6 + H * 0.12, c, c.mix(mist, 0.85));
            // Mist pooling at the foot of each ridge.
            cairo_rectangle(cr, 0, base - amp * 0.4, W, amp * 0.8 + H * 0.08);
            cairo_pattern_t* p =
                cairo_pattern_create_linear(0, base - amp * 0.4, 0, base + amp * 0.4 + H * 0.08);
            cairo_pattern_add_color_stop_rgba(p, 0, mist.r, mist.g, mist.b, 0);
            cairo_pattern_add_color_stop_rgba(p, 0.6, mist.r, mist.g, mist.b, 0.55);
            cairo_pattern_add_color_stop_rgba(p, 1, mist.r, mist.g, mist.b, 0.0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
    }

    void texture(cairo_t* cr, int W, int H) const {
        if (scene == "cloth") {
            fillPerPixel(cairo_get_target(cr), [&](int x, int y) {
                const double t = double(y) / H;
                const double warp = valueNoise(x * 0.7, y * 0.04, seed);
                const double weft = valueNoise(x * 0.04, y * 0.7, seed + 1);
                const double broad = fractalNoise(x * 0.01, y * 0.01, 3, seed + 2);
                const double k = 0.5 * warp + 0.5 * weft;
                return top.mix(bottom, t).shade((k - 0.5) * 0.16 + (broad - 0.5) * 0.1);
            });
        } else if (scene == "paper") {
            paintPaper(cairo_get_target(cr), top, bottom, seed);
        } else {  // wood planks, grain running across
            const double plank = H / 9.0;
            fillPerPixel(cairo_get_target(cr), [&](int x, int y) {
                const int p = int(y / plank);
                // The plank number shifts both the noise position and the seed, so the grain does
                // not run on from one plank into the next.
                const double warp = fractalNoise(x * 0.002, y * 0.01 + p * 3, 3, seed + p) * 40;
                const double ring = std::pow(0.5 + 0.5 * std::sin((y + warp) * 0.35 + p), 5);
                const double fibre = valueNoise(x * 0.02, y * 0.9, seed + 2);
                const double seam = std::fmod(y, plank) < 2 ? 0.35 : 0;
                // The last term gives whole planks their own tone: (p * 37) % 5 runs 0, 2, 4, 1, 3
                // and repeats, so neighbours always differ. A seam adds 0.35 on the first rows of
                // a plank.
                const double shade = 0.25 * ring + 0.2 * fibre + seam + 0.1 * ((p * 37) % 5) / 5.0;
                return top.mix(bottom, std::clamp(shade, 0.0, 1.0));
            });
        }
        (void)W;
    }

    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const int W = size.width, H = size.height;
        if (scene == "landscape") {
            sky(cr, W, H);
            ridges(cr, W, H);
        } else {
            texture(cr, W, H);
        }
        // Decorations go on after the scene, because the scene sets every pixel and would wipe
        // them out. Stones lie over branches. Grain and vignette come last so that they cover the
        // decorations as well and tie them into the picture.
        for (const auto& b : branches) drawBranch(cr, b);
        for (const auto& s : stones) drawStone(cr, s.x, s.y, s.d, s.black, true);
        if (grain > 0) addGrain(cairo_get_target(cr), grain, 2.0, seed + 50);
        if (vignetteStrength > 0) vignette(cr, W, H, vignetteStrength);
    }
};

}  // namespace

std::unique_ptr<Painter> parseBackground(Fields& f, const Size& size) {
    auto r = std::make_unique<BackgroundRecipe>();
    r->scene = f.choice("scene", {"landscape", "cloth", "paper", "wood"}, "landscape");
    r->top = f.color("top", Color::rgb(236, 222, 196));
    r->bottom = f.color("bottom", Color::rgb(214, 196, 160));
    r->sun = f.color("sun", Color::rgb(255, 236, 200, 0));
    // Both values are indexed without a check, so numbers() has to return two of them, as it must
    // for ridges and pos.
    const auto sunPos = f.numbers("sun_pos", {0.7, 0.25}, 2);
    r->sunX = sunPos[0];
    r->sunY = sunPos[1];
    r->sunRadius = f.number("sun_radius", 60, 1, 1000);
    r->mist = f.color("mist", Color::rgb(240, 232, 218));
    r->mountains = f.colors("mountains");
    const auto ridge = f.numbers("ridges", {0.45, 0.85}, 2);
    r->ridgeTop = ridge[0];
    r->ridgeBottom = ridge[1];
    r->ridgeHeight = f.number("ridge_height", 0.12, 0, 1);
    r->clouds = f.number("clouds", 0.5, 0, 1);
    r->grain = f.number("grain", 0.06, 0, 1);
    r->vignetteStrength = f.number("vignette", 0.35, 0, 1);
    r->seed = static_cast<unsigned>(f.integer("seed", 11, 0, 1 << 30));
    for (auto& s : f.objects("stones")) {
        const auto pos = s.numbers("pos", {0.5, 0.5}, 2);
        const double d = s.number("diameter", 60, 2, 2000);
        const bool black = s.choice("color", {"black", "white"}, "black") == "black";
        s.finish();
        // The position is a fraction of the canvas but the diameter is in pixels: {0.5, 0.5} on
        // 1280 by 720 becomes 640, 360, whatever d is.
        r->stones.push_back({pos[0] * size.width, pos[1] * size.height, d, black});
    }
    for (auto& b : f.objects("branches")) {
        r->branches.push_back(readBranchStyle(b, size));
        b.finish();
    }
    return r;
}

}  // namespace assetgen
