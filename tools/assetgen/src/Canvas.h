#pragma once
// Drawing helpers shared by the picture kinds: an owned cairo surface, the
// usual shapes, soft shadows and glows (blurred alpha), and procedural grain.

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Color.h"

namespace assetgen {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// A transparent ARGB32 picture and a context drawing into it.
struct Canvas {
    Canvas(int width, int height);
    int width, height;
    SurfacePtr surface;
    ContextPtr context;
    cairo_t* cr() const { return context.get(); }
};

void setColor(cairo_t* cr, const Color& c);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A vertical linear gradient from top to bottom colour over [y, y + h].
void fillVertical(cairo_t* cr, double y, double h, const Color& top, const Color& bottom);

// Box-blurs a surface in place (three passes approximate a Gaussian).
void blurSurface(cairo_surface_t* surface, double radius);

// Draws the path that `shape` builds, blurred, in `color`, offset by
// (dx, dy), onto cr. Only the area (x, y, w, h) of the target is touched,
// so small shadows stay cheap on big pictures.
template <typename Shape>
void softShadowIn(cairo_t* cr, double x, double y, double w, double h, const Color& color,
                  double dx, double dy, double blur, Shape shape) {
    // Wide blurs are smooth: work at a quarter or half of the resolution.
    const double k = blur >= 16 ? 4 : blur >= 6 ? 2 : 1;
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    Canvas shadow(static_cast<int>(w / k) + 2, static_cast<int>(h / k) + 2);
    cairo_scale(shadow.cr(), 1 / k, 1 / k);
    cairo_translate(shadow.cr(), dx - ix, dy - iy);
    shape(shadow.cr());
    setColor(shadow.cr(), color);
    cairo_fill(shadow.cr());
    cairo_surface_flush(shadow.surface.get());
    blurSurface(shadow.surface.get(), blur / k);
    cairo_save(cr);
    cairo_translate(cr, ix, iy);
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, shadow.surface.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

template <typename Shape>
void softShadow(cairo_t* cr, int width, int height, const Color& color, double dx, double dy,
                double blur, Shape shape) {
    softShadowIn(cr, 0, 0, width, height, color, dx, dy, blur, shape);
}

// Calls f(pixel, x, y) for every premultiplied ARGB pixel of an image surface.
template <typename F>
void forEachPixel(cairo_surface_t* surface, F f) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) f(row[x], x, y);
    }
    cairo_surface_mark_dirty(surface);
}

// Fills the surface with the opaque colour colorAt(x, y) gives.
template <typename F>
void fillPerPixel(cairo_surface_t* surface, F colorAt) {
    forEachPixel(surface, [&](uint32_t& px, int x, int y) {
        const Color c = colorAt(x, y);
        auto ch = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255); };
        px = 0xff000000u | ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    });
}

// Hash-based value noise in 0..1, smooth between integer lattice points.
double valueNoise(double x, double y, unsigned seed);
// Fractal sum of valueNoise octaves, in roughly 0..1.
double fractalNoise(double x, double y, int octaves, unsigned seed);
// Multiplies every pixel's colour by 1 + amount * (noise - 0.5): fine grain
// for paper, cloth and wood so flat areas do not look computer-flat.
void addGrain(cairo_surface_t* surface, double amount, double scale, unsigned seed);
// Darkens the corners towards `strength` (0..1).
void vignette(cairo_t* cr, int width, int height, double strength);
// Replaces colours by a dimmer grey: the "off" and "disabled" looks.
void desaturate(cairo_surface_t* surface, double amount, double dim);

}  // namespace assetgen
