/*
 * Drawing helpers over Cairo: some add paths or paint through a context, others rewrite the pixels
 * of an image surface directly. The pixel code relies on the ARGB32 layout, alpha in the top byte
 * and colours premultiplied by it, so a colour channel should not exceed its alpha. Blurring runs
 * one line filter over rows and then columns. The noise functions build on one another from an
 * integer hash, so equal coordinates and seeds give equal results.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace assetgen {

Canvas::Canvas(int w, int h)
    : width(w),
      height(h),
      surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      context(cairo_create(surface.get())) {}

void setColor(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Half the shorter side is the limit, or the corner arcs would overlap: a 100 by 20 box asked
    // for radius 50 gets 10.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, Cairo would draw a line from the current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path and then clears it. The gradient stays the context's source, so set a
// colour before drawing again.
void fillVertical(cairo_t* cr, double y, double h, const Color& top, const Color& bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

namespace {

// Box-filters `count` pixels spaced `step` bytes apart, in place. Integer
// running sums over premultiplied bytes; `line` is scratch space. The
// innermost loop of every shadow and glow: left out of the address checks,
// which would make it several times slower in checked builds.
__attribute__((no_sanitize("address"))) void boxLine(unsigned char* first, int count, int step,
                                                     int r, std::vector<int>& line) {
    // The line gets r transparent pixels before it and r + 1 after, so edges fade out. With r = 1,
    // values 0, 90, 0 are padded to 0, 0, 90, 0, 0, 0; each window of three sums to 90, and the
    // result is 30, 30, 30.
    const int padded = count + 2 * r + 1;
    line.assign(static_cast<size_t>(padded) * 4, 0);
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 4; ++c) line[(i + r) * 4 + c] = first[i * step + c];
    const int window = 2 * r + 1;
    int sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < window - 1; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += line[i * 4 + c];
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 4; ++c) {
            sum[c] += line[(i + window - 1) * 4 + c];
            first[i * step + c] = static_cast<unsigned char>(sum[c] / window);
            sum[c] -= line[i * 4 + c];
        }
    }
}

}  // namespace

void blurSurface(cairo_surface_t* surface, double radius) {
    if (radius < 0.5) return;
    // Cairo needs a flush before its pixels are touched directly, and mark_dirty afterwards to
    // notice the change.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Three box passes of radius r approximate a Gaussian of sigma ~ r.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.7)));
    std::vector<int> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) boxLine(data + y * stride, w, 4, r, line);
        // A column is the same filter with the stride as its step.
        for (int x = 0; x < w; ++x) boxLine(data + x * 4, h, stride, r, line);
    }
    cairo_surface_mark_dirty(surface);
}

namespace {

// Unsigned arithmetic wraps, so negative coordinates work too. The result runs from 0 to 1, both
// included.
double hash(int x, int y, unsigned seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / static_cast<double>(0xffffff);
}

// Flat at 0 and 1, so neighbouring noise cells meet without a visible crease.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

}  // namespace

double valueNoise(double x, double y, unsigned seed) {
    // floor, not a plain cast, keeps cells even below zero: -0.25 falls in cell -1 with a fraction
    // of 0.75.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double tx = smooth(x - xi), ty = smooth(y - yi);
    const double a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed);
    const double c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double fractalNoise(double x, double y, int octaves, unsigned seed) {
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + i * 101);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result within 0 to 1. It
    // takes at least one octave, or this is 0 / 0.
    return sum / norm;
}

void addGrain(cairo_surface_t* surface, double amount, double scale, unsigned seed) {
    forEachPixel(surface, [&](uint32_t& v, int x, int y) {
        const uint32_t alpha = v >> 24;
        if (!alpha) return;
        const double n =
            0.65 * valueNoise(x / scale, y / scale, seed) + 0.35 * hash(x, y, seed + 7);
        // An amount of 0.2 scales the colours by 0.9 to 1.1.
        const double f = 1.0 + amount * (n - 0.5);
        uint32_t out = alpha << 24;
        for (int c = 0; c < 3; ++c) {
            const double ch = ((v >> (c * 8)) & 0xff) * f;
            // Capped at alpha to stay validly premultiplied: 98 * 1.1 under alpha 100 becomes 100,
            // not 107.
            out |= static_cast<uint32_t>(std::clamp(ch, 0.0, static_cast<double>(alpha)))
                   << (c * 8);
        }
        v = out;
    });
}

void vignette(cairo_t* cr, int width, int height, double strength) {
    const double cx = width / 2.0, cy = height / 2.0;
    // Half the diagonal, so full strength falls on the corners: 600 by 800 gives 500, with
    // darkening from 225 outwards.
    const double r = std::hypot(cx, cy);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.45, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void desaturate(cairo_surface_t* surface, double amount, double dim) {
    forEachPixel(surface, [&](uint32_t& v, int, int) {
        const double chans[3] = {double(v & 0xff), double((v >> 8) & 0xff),
                                 double((v >> 16) & 0xff)};
        // Rec. 709 luma weights, blue first because it is the lowest byte. They sum to 1, so an
        // amount and dim within 0 to 1 cannot lift a channel above alpha. Pure red 200 with amount
        // 1 and dim 0.5 turns into grey 21.
        const double l = 0.0722 * chans[0] + 0.7152 * chans[1] + 0.2126 * chans[2];
        uint32_t out = v & 0xff000000u;
        for (int c = 0; c < 3; ++c) {
            const double ch = (chans[c] + (l - chans[c]) * amount) * dim;
            out |= static_cast<uint32_t>(std::clamp(ch, 0.0, 255.0)) << (c * 8);
        }
        v = out;
    });
}

}  // namespace assetgen
