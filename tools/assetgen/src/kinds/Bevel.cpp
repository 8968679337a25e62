/*
 * Supplies a default wooden look, reads changes to it from a recipe and paints the raised shape.
 * geometry turns an outer box into padding, lip, resting base and face, and both bevelFace and
 * drawBevel use it, so the face can be asked for without drawing and matches the one drawn.
 * drawBevel paints from back to front: shadow, lip, face, highlights, border.
 */
#include "Bevel.h"

#include <algorithm>
#include <cmath>

#include "../Canvas.h"

namespace assetgen {

Bevel woodBevel() {
    Bevel b;
    b.top = Color::rgb(196, 140, 80);
    b.bottom = Color::rgb(142, 92, 46);
    b.border = Color::rgb(88, 52, 22);
    b.lip = Color::rgb(70, 40, 16);
    return b;
}

Bevel readBevel(Fields& f, const Bevel& base) {
    Bevel b = base;
    b.top = f.color("face_top", b.top);
    b.bottom = f.color("face_bottom", b.bottom);
    b.border = f.color("border", b.border);
    // A recipe that changes the border but not the lip gets a lip 0.25 darker than the new border
    // instead of the inherited colour. The border must be read first.
    b.lip = f.color("lip", f.has("border") ? b.border.shade(-0.25) : b.lip);
    b.radius = f.number("radius", b.radius, -1, 2000);
    b.lipHeight = f.number("lip_height", b.lipHeight, -1, 200);
    b.borderWidth = f.number("border_width", b.borderWidth, 0, 40);
    b.circle =
        f.choice("shape", {"rounded", "circle"}, b.circle ? "circle" : "rounded") == "circle";
    b.shadow = f.flag("shadow", b.shadow);
    b.gloss = f.number("gloss", b.gloss, 0, 1);
    return b;
}

namespace {

void shapePath(cairo_t* cr, const Box& b, double radius, bool circle) {
    if (circle) {
        cairo_save(cr);
        // A unit circle scaled to the box gives an ellipse when the sides differ. The scale is
        // undone before returning: the path keeps its shape, and a later stroke has an even width.
        cairo_translate(cr, b.x + b.w / 2, b.y + b.h / 2);
        cairo_scale(cr, b.w / 2, b.h / 2);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
    } else {
        roundedRect(cr, b.x, b.y, b.w, b.h, radius);
    }
}

}  // namespace

namespace {

struct BevelGeometry {
    double pad, lip;
    Box base, face;
};

// For outer.h 100 with a shadow and default lip, pad is 5 and lip 7. The base starts 3 down and is
// 100 - 8 - 7 = 85 high, so the lip ends at 95 and leaves 5 for the shadow. Pressing moves the
// face 5.25 down, and 1.75 of the lip still shows.
BevelGeometry geometry(const Box& outer, const Bevel& bv, bool pressed) {
    BevelGeometry g;
    g.pad = bv.shadow ? std::max(2.0, std::round(outer.h * 0.05)) : 0;
    g.lip = bv.lipHeight >= 0 ? bv.lipHeight : std::round(outer.h * 0.07);
    const double sink = pressed ? g.lip * 0.75 : 0;
    g.base = {outer.x + g.pad, outer.y + g.pad * 0.6, outer.w - 2 * g.pad,
              outer.h - 1.6 * g.pad - g.lip};
    g.face = {g.base.x, g.base.y + sink, g.base.w, g.base.h};
    return g;
}

}  // namespace

Box bevelFace(const Box& outer, const Bevel& bevel, bool pressed) {
    return geometry(outer, bevel, pressed).face;
}

Box drawBevel(cairo_t* cr, const Box& outer, const Bevel& bv, bool pressed) {
    const BevelGeometry g = geometry(outer, bv, pressed);
    const double pad = g.pad, lip = g.lip;
    const Box base = g.base, face = g.face;
    const double radius = bv.radius >= 0 ? bv.radius : base.h / 3;

    cairo_surface_t* target = cairo_get_target(cr);
    const int tw = cairo_image_surface_get_width(target),
              th = cairo_image_surface_get_height(target);
    if (bv.shadow) {
        const Box s{base.x, base.y + pad * 0.5, base.w, base.h + lip};
        softShadow(cr, tw, th, Color::rgb(30, 15, 0, pressed ? 0.28 : 0.38), 0, pad * 0.4,
                   pad * 0.9, [&](cairo_t* c) { shapePath(c, s, radius, bv.circle); });
    }
    // The lip: the face's side, seen below it.
    shapePath(cr, Box{base.x, base.y + lip, base.w, base.h}, radius, bv.circle);
    setColor(cr, bv.lip);
    cairo_fill(cr);

    shapePath(cr, face, radius, bv.circle);
    const double darken = pressed ? -0.12 : 0;
    fillVertical(cr, face.y, face.h, bv.top.shade(darken), bv.bottom.shade(darken));

    // Gloss band over the upper half of the face.
    cairo_save(cr);
    // The clip keeps the gloss and the inner edge within the face; the border is stroked after it
    // is lifted.
    shapePath(cr, face, radius, bv.circle);
    cairo_clip(cr);
    if (bv.gloss > 0) {
        const Box g{face.x + face.h * 0.08, face.y + face.h * 0.05, face.w - face.h * 0.16,
                    face.h * 0.48};
        shapePath(cr, g, std::min(radius, g.h / 2), bv.circle);
        fillVertical(cr, g.y, g.h, Color{1, 1, 1, bv.gloss * (pressed ? 0.5 : 1)},
                     Color{1, 1, 1, 0.02});
    }
    // Light inner edge along the top.
    const double inset = bv.borderWidth + 0.8;
    shapePath(cr, Box{face.x + inset, face.y + inset, face.w - 2 * inset, face.h - 2 * inset},
              std::max(0.0, radius - inset), bv.circle);
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, face.y, 0, face.y + face.h);
    cairo_pattern_add_color_stop_rgba(edge, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(edge, 0.5, 1, 1, 1, 0.0);
    cairo_set_source(cr, edge);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_pattern_destroy(edge);
    cairo_restore(cr);

    if (bv.borderWidth > 0) {
        const double hw = bv.borderWidth / 2;
        // Insetting by half the border width puts the stroke's outer side on the face edge: a
        // width of 4 is inset by 2. The radius shrinks equally to stay parallel.
        shapePath(cr, Box{face.x + hw, face.y + hw, face.w - 2 * hw, face.h - 2 * hw},
                  std::max(0.0, radius - hw), bv.circle);
        setColor(cr, bv.border);
        cairo_set_line_width(cr, bv.borderWidth);
        cairo_stroke(cr);
    }
    return face;
}

}  // namespace assetgen
