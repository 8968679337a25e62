// Frames: dialogs, list tiles, bars and strips. A paper or wood face inside
// a rounded border with a thin gold inner line, optional corner ornaments,
// a title ribbon, sunken slots and placed captions.

#include <cmath>

#include "../Canvas.h"
#include "../Painter.h"
#include "../Text.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// Reads a panel's manifest fields into a recipe and paints it in two layers. parsePanel fills
// every setting once, and painting then only reads them. The base layer draws the artwork and
// ignores the request, while the words layer picks the title and captions for the requested
// language. Both layers take their geometry from bodyBox, so the title stays inside the header
// band. Slots and captions are placed in picture coordinates instead, and do not move when the
// margin changes.
struct Caption {
    LocalText text;
    TextStyle style;
    Box box;
};

struct PanelRecipe final : LayeredPainter {
    double radius = 28, margin = 12, borderWidth = 8, innerInset = 0, innerWidth = 2;
    Color fillTop, fillBottom, border, innerLine;
    double grain = 0.08;
    bool shadow = true, corners = false;
    unsigned seed = 3;
    // Zero means no header. Both layers test this value, so the band and its title appear or
    // vanish together.
    double headerHeight = 0;
    Color headerTop, headerBottom;
    LocalText title;
    TextStyle titleStyle;
    std::vector<Box> slots;
    Color slotColor;
    std::vector<Caption> captions;

    // The fret is built with its corner at the origin and both arms running towards positive x and
    // y. Passing -1 for sx or sy mirrors it, so one shape serves all four corners. With len 20 the
    // outer arms are 20 long and the inner angle has its corner at (7, 7) and ends at 14.
    void ornament(cairo_t* cr, double x, double y, double sx, double sy, double len) const {
        // A small fret corner, as on carved frames.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, sx, sy);
        cairo_move_to(cr, 0, len);
        cairo_line_to(cr, 0, 0);
        cairo_line_to(cr, len, 0);
        cairo_move_to(cr, len * 0.35, len * 0.7);
        cairo_line_to(cr, len * 0.35, len * 0.35);
        cairo_line_to(cr, len * 0.7, len * 0.35);
        // The path is not part of the saved state, so it survives the restore. Stroking afterwards
        // keeps the line width in the caller's units, untouched by the scale.
        cairo_restore(cr);
        setColor(cr, innerLine);
        cairo_set_line_width(cr, innerWidth * 1.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_stroke(cr);
    }

    // The margin is split unevenly to leave more room below, where the shadow falls. A 400 x 300
    // picture with margin 12 gives x 12, y 8.4, width 376 and height 279.6, so 8.4 stays free
    // above and 12 below.
    Box bodyBox(const Size& size) const {
        return {margin, margin * 0.7, size.width - 2 * margin, size.height - 1.7 * margin};
    }

    void paintWords(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const Box body = bodyBox(size);
        // The title keeps clear of the rounded corners by one radius on each side and starts under
        // the border. With a body width of 376, radius 28, border 8 and header 90 its box is 320 x
        // 82.
        if (headerHeight > 0)
            drawText(cr, title.in(req.language), req.language, titleStyle,
                     Box{body.x + radius, body.y + borderWidth, body.w - 2 * radius,
                         headerHeight - borderWidth});
        for (const Caption& c : captions)
            drawText(cr, c.text.in(req.language), req.language, c.style, c.box);
    }

    // Later steps cover earlier ones: shadow, face, header, slots, border, inner line, ornaments.
    // The border must follow the header, because the band runs to the body's edge and the border
    // is drawn over its rim.
    void paintBase(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const int W = size.width, H = size.height;
        const Box body = bodyBox(size);
        auto bodyPath = [&](cairo_t* c) { roundedRect(c, body.x, body.y, body.w, body.h, radius); };
        // Without a margin the body touches the picture's edges and a shadow would have no room to
        // show.
        if (shadow && margin > 0)
            softShadow(cr, W, H, Color::rgb(25, 12, 0, 0.45), 0, margin * 0.35, margin * 0.8,
                       bodyPath);

        // Face with grain, drawn on its own surface so the grain stays inside.
        {
            Canvas face(W, H);
            bodyPath(face.cr());
            fillVertical(face.cr(), body.y, body.h, fillTop, fillBottom);
            if (grain > 0) addGrain(face.surface.get(), grain, 3.0, seed);
            cairo_set_source_surface(cr, face.surface.get(), 0, 0);
            cairo_paint(cr);
        }
        if (headerHeight > 0) {
            cairo_save(cr);
            bodyPath(cr);
            // The header is a plain rectangle; clipping to the body gives it the rounded top
            // corners. The clip lasts until the restore.
            cairo_clip(cr);
            cairo_rectangle(cr, body.x, body.y, body.w, headerHeight);
            fillVertical(cr, body.y, headerHeight, headerTop, headerBottom);
            // The dividing line straddles the header's lower edge: for a height of 90 it covers 89
            // to 91 below the body's top.
            cairo_rectangle(cr, body.x, body.y + headerHeight - 1, body.w, 2);
            setColor(cr, innerLine);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        for (const Box& s : slots) {
            // Low slots become pills and taller ones stop at 14: a height of 20 gives radius 10, a
            // height of 60 gives 14.
            roundedRect(cr, s.x, s.y, s.w, s.h, std::min(s.h / 2, 14.0));
            setColor(cr, slotColor);
            // Preserving the path lets the shaded stroke below follow the same outline.
            cairo_fill_preserve(cr);
            // Dark at the top, clear at 35% and light at the bottom makes the slot look pressed
            // into the face.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, s.y, 0, s.y + s.h);
            cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.28);
            cairo_pattern_add_color_stop_rgba(p, 0.35, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.25);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
        if (borderWidth > 0) {
            // A stroke is centred on its path, so insetting by half the width keeps the border
            // inside the body. For width 8 the path lies 4 in with radius 24, and the paint covers
            // 0 to 8.
            const double hw = borderWidth / 2;
            roundedRect(cr, body.x + hw, body.y + hw, body.w - borderWidth, body.h - borderWidth,
                        radius - hw);
            setColor(cr, border);
            cairo_set_line_width(cr, borderWidth);
            cairo_stroke(cr);
            // Highlight on the border's top edge.
            roundedRect(cr, body.x + 1, body.y + 1, body.w - 2, body.h - 2, radius - 1);
            // The stroke goes all the way round, but the gradient is fully clear from 30% of the
            // height down, so only the upper part shows.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, body.y, 0, body.y + body.h);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.85, 0.35);
            cairo_pattern_add_color_stop_rgba(p, 0.3, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_pattern_destroy(p);
        }
        if (innerWidth > 0 && innerLine.a > 0) {
            const double in = innerInset;
            // The radius shrinks with the inset to keep the curves parallel, and stops at 2:
            // radius 28 with inset 13 gives 15, radius 8 gives 2.
            roundedRect(cr, body.x + in, body.y + in, body.w - 2 * in, body.h - 2 * in,
                        std::max(2.0, radius - in));
            setColor(cr, innerLine);
            cairo_set_line_width(cr, innerWidth);
            cairo_stroke(cr);
        }
        if (corners) {
            // Ornaments sit 7 inside the inner line and shrink on small panels: a shorter side of
            // 120 gives arms of 20, and from 204 up they stay at 34.
            const double in = innerInset + 7, len = std::min(34.0, std::min(body.w, body.h) / 6);
            ornament(cr, body.x + in, body.y + in, 1, 1, len);
            ornament(cr, body.x + body.w - in, body.y + in, -1, 1, len);
            ornament(cr, body.x + in, body.y + body.h - in, 1, -1, len);
            ornament(cr, body.x + body.w - in, body.y + body.h - in, -1, -1, len);
        }
    }
};

// The fallback box is passed as the default list. Indexing up to 3 relies on numbers() handing
// back four values.
Box readBox(Fields& f, const char* key, const Box& fallback) {
    const auto v = f.numbers(key, {fallback.x, fallback.y, fallback.w, fallback.h}, 4);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

std::unique_ptr<Painter> parsePanel(Fields& f, const Size& size) {
    auto r = std::make_unique<PanelRecipe>();
    r->radius = f.number("radius", 28, 0, 2000);
    r->shadow = f.flag("shadow", true);
    // The default depends on the shadow flag, which therefore has to be read first. Without a
    // shadow the body fills the picture.
    r->margin = f.number("margin", r->shadow ? 12 : 0, 0, 200);
    r->fillTop = f.color("fill_top", Color::rgb(250, 240, 216));
    r->fillBottom = f.color("fill_bottom", Color::rgb(236, 218, 180));
    r->border = f.color("border", Color::rgb(104, 62, 30));
    r->borderWidth = f.number("border_width", 8, 0, 100);
    r->innerLine = f.color("inner_line", Color::rgb(206, 160, 84));
    // Follows the border width read above. With border 8 the line is centred at 13, and at width 2
    // it covers 12 to 14, leaving 4 of bare face.
    r->innerInset = f.number("inner_inset", r->borderWidth + 5, 0, 200);
    r->innerWidth = f.number("inner_width", 2, 0, 20);
    r->grain = f.number("grain", 0.08, 0, 1);
    r->corners = f.flag("corners", false);
    r->seed = static_cast<unsigned>(f.integer("seed", 3, 0, 1 << 30));
    r->slotColor = f.color("slot_color", Color::rgb(120, 74, 36, 0.35));
    for (const auto& s : f.numberLists("slots", 4, {}))
        r->slots.push_back({s[0], s[1], s[2], s[3]});

    // Fetched before the test because finish() is called on it whether or not the panel has a
    // header.
    Fields header = f.object("header");
    if (f.has("header")) {
        // The lower limit of 10 keeps the height above zero, which is what switches the header on
        // when painting.
        r->headerHeight = header.number("height", 90, 10, size.height);
        r->headerTop = header.color("fill_top", Color::rgb(178, 58, 36));
        r->headerBottom = header.color("fill_bottom", Color::rgb(140, 40, 24));
        r->title = header.text("title", false);
        TextStyle ts;
        ts.size = 40;
        ts.fill = Color::rgb(255, 236, 190);
        ts.fill2 = Color::rgb(246, 196, 110);
        ts.outline = Color::rgb(90, 24, 10, 0.9);
        ts.outlineWidth = 4;
        ts.shadow = Color::rgb(0, 0, 0, 0.4);
        r->titleStyle = readTextStyle(header, ts);
    }
    header.finish();

    TextStyle captionBase;
    captionBase.size = 28;
    captionBase.fill = Color::rgb(92, 54, 24);
    for (auto& c : f.objects("texts")) {
        Caption cap;
        cap.text = c.text("text", true);
        // A caption without a box gets the whole picture.
        cap.box = readBox(c, "box", {0, 0, double(size.width), double(size.height)});
        cap.style = readTextStyle(c, captionBase);
        c.finish();
        r->captions.push_back(std::move(cap));
    }
    return r;
}

}  // namespace assetgen
