// Marks drawn over the board: the last-move dot, rings and halos around a
// cell, the drag guide lines, a thinking spinner, and cross or tick marks.

#include <cmath>
#include <functional>

#include "../Canvas.h"
#include "../Glyphs.h"
#include "../Painter.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// One recipe for all the marks: paint picks the drawing by shape, and most shapes go through
// glowed to get their soft light.
struct MarkerRecipe final : Painter {
    std::string shape = "dot";
    Color color, outline;
    double thickness = 3, glow = 0, scale = 1;

    // With a glow, draw runs twice: first on a scratch canvas that is blurred and laid down, then
    // sharply on top. The callback must therefore draw on the context it is given, never on cr,
    // and set its own colour, because the halo is still the source of cr when it runs again.
    void glowed(cairo_t* cr, const Size& size, const std::function<void(cairo_t*)>& draw) const {
        if (glow > 0) {
            Canvas halo(size.width, size.height);
            draw(halo.cr());
            blurSurface(halo.surface.get(), glow);
            cairo_set_source_surface(cr, halo.surface.get(), 0, 0);
            cairo_paint(cr);
        }
        draw(cr);
    }

    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const double w = size.width, h = size.height, cx = w / 2, cy = h / 2;
        // Pulls the mark in so that its line and glow fit in the picture. At 100 x 100 with a glow
        // of 6 and a thickness of 3 the radius is 41; half the ring's line lies outside it,
        // reaching 42.5, and the glow adds 6 to make 48.5.
        const double r = std::min(w, h) / 2 * scale - glow - thickness;
        if (shape == "dot") {
            glowed(cr, size, [&](cairo_t* c) {
                cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
                setColor(c, outline);
                cairo_fill(c);
                // A smaller disc over the outline disc leaves a rim as wide as the thickness.
                cairo_arc(c, cx, cy, r - thickness, 0, 2 * M_PI);
                // The light's centre sits up and to the left of the middle, which makes the dot
                // look round.
                cairo_pattern_t* p =
                    cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 0, cx, cy, r);
                const Color light = color.shade(0.45);
                // Uses the alpha of the original colour at both stops, so the highlight is no more
                // or less see-through than the rest.
                cairo_pattern_add_color_stop_rgba(p, 0, light.r, light.g, light.b, color.a);
                cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, color.a);
                cairo_set_source(c, p);
                cairo_fill(c);
                cairo_pattern_destroy(p);
            });
        } else if (shape == "ring" || shape == "halo") {
            glowed(cr, size, [&](cairo_t* c) {
                cairo_arc(c, cx, cy, r, 0, 2 * M_PI);
                setColor(c, color);
                cairo_set_line_width(c, thickness);
                cairo_stroke(c);
            });
            // The wash is drawn straight on cr after the ring, so it is not blurred. It is clear
            // out to a fifth of the radius and rises to 35% of the colour's alpha at the ring.
            if (shape == "halo") {
                cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r);
                cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
                cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0.35 * color.a);
                cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
                cairo_set_source(cr, p);
                cairo_fill(cr);
                cairo_pattern_destroy(p);
            }
        } else if (shape == "hline" || shape == "vline") {
            // Lines run the full width or height and ignore r, so scale does not shorten them.
            const bool horizontal = shape == "hline";
            glowed(cr, size, [&](cairo_t* c) {
                cairo_pattern_t* p = horizontal ? cairo_pattern_create_linear(0, 0, w, 0)
                                                : cairo_pattern_create_linear(0, 0, 0, h);
                cairo_pattern_add_color_stop_rgba(p, 0, color.r, color.g, color.b, 0);
                // Fades in and out over 6% at each end, which is 30 pixels on a line of 500.
                cairo_pattern_add_color_stop_rgba(p, 0.06, color.r, color.g, color.b, color.a);
                cairo_pattern_add_color_stop_rgba(p, 0.94, color.r, color.g, color.b, color.a);
                cairo_pattern_add_color_stop_rgba(p, 1, color.r, color.g, color.b, 0);
                if (horizontal)
                    cairo_rectangle(c, 0, cy - thickness / 2, w, thickness);
                else
                    cairo_rectangle(c, cx - thickness / 2, 0, thickness, h);
                cairo_set_source(c, p);
                cairo_fill(c);
                cairo_pattern_destroy(p);
            });
        } else if (shape == "spinner") {
            // Twelve dots, 30 degrees apart, going clockwise from the right because y grows
            // downwards. They grow from 55% to full size and from 15% to full strength, so a
            // single still picture already suggests turning.
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                const double dr = std::max(1.5, r * 0.14);
                // Centres lie one dot radius inside r, so the largest dot just touches it.
                cairo_arc(cr, cx + (r - dr) * std::cos(a), cy + (r - dr) * std::sin(a),
                          dr * (0.55 + 0.45 * i / 11.0), 0, 2 * M_PI);
                cairo_set_source_rgba(cr, color.r, color.g, color.b,
                                      color.a * (0.15 + 0.85 * i / 11.0));
                cairo_fill(cr);
            }
        } else if (shape == "corners") {
            glowed(cr, size, [&](cairo_t* c) {
                const double len = r * 0.45;
                for (int sx : {-1, 1})
                    for (int sy : {-1, 1}) {
                        // Each move starts a new piece, so one stroke draws four separate angles.
                        // Signs of -1 and 1 mirror the same angle into each corner, with arms 0.45
                        // of r long.
                        cairo_move_to(c, cx + sx * r, cy + sy * (r - len));
                        cairo_line_to(c, cx + sx * r, cy + sy * r);
                        cairo_line_to(c, cx + sx * (r - len), cy + sy * r);
                    }
                setColor(c, color);
                cairo_set_line_width(c, thickness);
                cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(c);
            });
        } else if (shape == "slash") {
            // A bar across the picture from its upper right to its lower left.
            glowed(cr, size, [&](cairo_t* c) {
                const double d = r * 0.8;
                cairo_move_to(c, cx + d, cy - d);
                cairo_line_to(c, cx - d, cy + d);
                cairo_set_line_cap(c, CAIRO_LINE_CAP_ROUND);
                setColor(c, outline);
                // Four pixels wider than the bar, so 2 pixels of outline show on each side. The
                // path is preserved for the second, narrower stroke.
                cairo_set_line_width(c, thickness + 4);
                cairo_stroke_preserve(c);
                setColor(c, color);
                cairo_set_line_width(c, thickness);
                cairo_stroke(c);
            });
        } else {  // cross or check
            const std::string glyph = shape == "cross" ? "close" : "check";
            glowed(cr, size, [&](cairo_t* c) {
                // Copies shifted around a circle make the outline, and the symbol covers their
                // middle. A fully transparent outline skips them.
                if (outline.a > 0)
                    for (int i = 0; i < 12; ++i)
                        drawGlyph(c, glyph, cx + thickness * std::cos(i * M_PI / 6),
                                  cy + thickness * std::sin(i * M_PI / 6), r * 2, outline);
                drawGlyph(c, glyph, cx, cy, r * 2, color);
            });
        }
    }
};

}  // namespace

std::unique_ptr<Painter> parseMarker(Fields& f, const Size&) {
    auto r = std::make_unique<MarkerRecipe>();
    r->shape = f.choice(
        "shape",
        {"dot", "ring", "halo", "hline", "vline", "spinner", "corners", "cross", "check", "slash"},
        "dot");
    r->color = f.color("color", Color::rgb(230, 52, 36));
    // Used by the dot, slash, cross and check; the other shapes have no outline.
    r->outline = f.color("outline", Color::rgb(255, 244, 220, 0.95));
    r->thickness = f.number("thickness", 3, 0, 200);
    r->glow = f.number("glow", 0, 0, 100);
    // Capped at 1, so a mark can be made smaller than the picture but not larger.
    r->scale = f.number("scale", 1, 0.05, 1);
    return r;
}

}  // namespace assetgen
