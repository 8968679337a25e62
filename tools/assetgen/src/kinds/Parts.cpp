// Control parts: progress and slider bars (track and fill), slider knobs and
// check boxes.

#include <cmath>

#include "../Canvas.h"
#include "../Glyphs.h"
#include "../Painter.h"
#include "Bevel.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// Paints the small parts that controls are built from: bars, knobs and check boxes. Each parse
// function reads the manifest fields into a recipe, and its const paint method turns that recipe
// into a picture of the requested size. Bars are drawn directly from rounded rectangles, whereas
// knobs and check boxes let drawBevel make the body and then place their details within the face
// box it returns. Only the knob looks at the request, to tell pressed from normal.
struct BarRecipe final : Painter {
    bool fill = false;
    Color top, bottom, border;
    // A negative radius stands for fully round ends and is resolved when painting, since it
    // depends on the height.
    double radius = -1;

    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const double w = size.width, h = size.height;
        // A height of 24 gives radius 12 by default, while an explicit 0 gives square corners.
        const double r = radius >= 0 ? radius : h / 2;
        roundedRect(cr, 0.5, 0.5, w - 1, h - 1, r);
        fillVertical(cr, 0, h, top, bottom);
        if (fill) {
            // Gloss on the upper half and faint diagonal stripes.
            cairo_save(cr);
            roundedRect(cr, 1, 1, w - 2, h - 2, r);
            // Stripes and gloss overshoot the bar, so both are drawn under this clip, which the
            // restore then lifts.
            cairo_clip(cr);
            cairo_set_line_width(cr, h * 0.35);
            // Each stripe leans right by the bar's height, so the first starts one height to the
            // left to cover the lower left corner. For height 20 they start at -20, step by 18 and
            // are 7 wide.
            for (double x = -h; x < w + h; x += h * 0.9) {
                cairo_move_to(cr, x, h);
                cairo_line_to(cr, x + h, 0);
            }
            cairo_set_source_rgba(cr, 1, 1, 1, 0.1);
            cairo_stroke(cr);
            roundedRect(cr, 2, 2, w - 4, h * 0.45, r);
            fillVertical(cr, 2, h * 0.45, Color{1, 1, 1, 0.45}, Color{1, 1, 1, 0.05});
            cairo_restore(cr);
        } else {
            // A sunken groove: dark along the top inside edge.
            roundedRect(cr, 1.5, 1.5, w - 3, h - 3, r);
            // The gradient spans the full height: the stroke is dark along the top, clear at the
            // middle and light along the bottom.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.45);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.3);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
        // The outline goes last, over fill and shading. An inset of 0.75, half the line width,
        // keeps it from being cut off at the picture's edge.
        roundedRect(cr, 0.75, 0.75, w - 1.5, h - 1.5, r);
        setColor(cr, border);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
};

struct KnobRecipe final : Painter {
    Bevel bevel;
    // Tells the caller that paint() gives a different result for the pressed state.
    bool drawsPressed() const override { return true; }
    void paint(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const Box face = drawBevel(cr, Box{0, 0, double(size.width), double(size.height)}, bevel,
                                   req.state == "pressed");
        // A dimple that shows it can be gripped.
        const double cx = face.x + face.w / 2, cy = face.y + face.h / 2;
        const double r = std::min(face.w, face.h) * 0.18;
        // The dark centre sits above the middle, by 0.4 of the radius, and the light rim shows
        // more below, which makes the dimple look hollow.
        cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.4, 0, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.3);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
};

struct CheckRecipe final : Painter {
    bool checked = false;
    Bevel bevel;
    Color tick;
    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const Box face =
            drawBevel(cr, Box{0, 0, double(size.width), double(size.height)}, bevel, false);
        // The well the tick sits in.
        const double in = std::min(face.w, face.h) * 0.16;
        roundedRect(cr, face.x + in, face.y + in, face.w - 2 * in, face.h - 2 * in, in * 0.8);
        fillVertical(cr, face.y + in, face.h - 2 * in, Color::rgb(246, 236, 214),
                     Color::rgb(255, 250, 240));
        if (checked) {
            // The tick is sized from the face and not the well, so its glyph box reaches past the
            // well's edges.
            const double s = std::min(face.w, face.h) * 0.95;
            // The shadow copy must come first. It lies 1 right of the tick and 2 below it.
            drawGlyph(cr, "check", face.x + face.w / 2 + 1, face.y + face.h / 2 + 1, s,
                      Color::rgb(0, 0, 0, 0.25));
            drawGlyph(cr, "check", face.x + face.w / 2, face.y + face.h / 2 - 1, s, tick);
        }
    }
};

}  // namespace

std::unique_ptr<Painter> parseBar(Fields& f, const Size&) {
    auto r = std::make_unique<BarRecipe>();
    // Read before the colours, because their defaults differ between track and fill.
    r->fill = f.choice("part", {"track", "fill"}, "track") == "fill";
    r->top = f.color("fill_top", r->fill ? Color::rgb(252, 196, 92) : Color::rgb(96, 62, 36));
    r->bottom =
        f.color("fill_bottom", r->fill ? Color::rgb(222, 120, 40) : Color::rgb(140, 98, 62));
    r->border = f.color("border", r->fill ? Color::rgb(150, 70, 20) : Color::rgb(60, 36, 18));
    // The lower limit admits -1, the value for round ends.
    r->radius = f.number("radius", -1, -1, 2000);
    return r;
}

std::unique_ptr<Painter> parseKnob(Fields& f, const Size&) {
    auto r = std::make_unique<KnobRecipe>();
    Bevel base = woodBevel();
    base.top = Color::rgb(255, 226, 160);
    base.bottom = Color::rgb(222, 150, 60);
    base.border = Color::rgb(140, 80, 24);
    base.lip = Color::rgb(120, 66, 20);
    base.circle = true;
    r->bevel = readBevel(f, base);
    return r;
}

std::unique_ptr<Painter> parseCheck(Fields& f, const Size& size) {
    auto r = std::make_unique<CheckRecipe>();
    r->checked = f.flag("checked", false);
    Bevel base = woodBevel();
    // The corners scale with the shorter side: a 50 x 40 box gets a radius of 8.8.
    base.radius = std::min(size.width, size.height) * 0.22;
    r->bevel = readBevel(f, base);
    r->tick = f.color("tick", Color::rgb(200, 60, 36));
    return r;
}

}  // namespace assetgen
