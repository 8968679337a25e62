// Title and badge plates: a ribbon banner, a rounded plaque, a carved seal,
// or words alone with a glow.

#include <cmath>
#include <cstdint>

#include "../Canvas.h"
#include "../Painter.h"
#include "../Text.h"
#include "Kinds.h"

namespace assetgen {

// Draws title plates in four shapes and sets their words. The ribbon functions lie outside the
// anonymous namespace so that other code can use them, and this one repeats the proportions of
// drawRibbon, so the two must change together. PlateRecipe paints ribbons and plaques in the base
// layer and the text in the words layer. A seal is painted wholly with the words, because they are
// cut out of its ink. Both layers apply the same rotation, which keeps text and plate aligned.
Box ribbonTextBox(const Box& area) {
    const double W = area.w, H = area.h;
    // For an area of 400 x 100 the tail is 56, the band 72 and its top 8. The text box is then
    // about 280 x 57.6 at (59.9, 13.8), clear of the band's ends and edge line.
    const double tail = std::min(W * 0.14, H * 0.9), band = H * 0.72;
    const double top = (H - band) / 2 - H * 0.06;
    const double bx = tail * 0.62, bw = W - 2 * bx;
    return {area.x + bx + band * 0.35, area.y + top + band * 0.08, bw - band * 0.7, band * 0.8};
}

// Paints from back to front: tails, shadow, band, edge line. Drawing happens relative to the
// area's corner, but the box returned is in the caller's coordinates.
Box drawRibbon(cairo_t* cr, const Box& area, const Color& fillTop, const Color& fillBottom,
               const Color& edge) {
    const double W = area.w, H = area.h;
    cairo_save(cr);
    cairo_translate(cr, area.x, area.y);
    const double tail = std::min(W * 0.14, H * 0.9), band = H * 0.72;
    const double top = (H - band) / 2 - H * 0.06;
    // Folded tails behind the band, lower than it.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the left tail, side 1 its mirror image. In a 400 x 100 area the left one spans
        // 4 to 60 with its notch at 23.6, and the right one 340 to 396. The band starts at 34.7
        // and so hides the inner ends.
        const double x0 = side ? W - tail - 4 : 4, x1 = side ? W - 4 : tail + 4;
        const double notchX = side ? W - 4 - tail * 0.35 : 4 + tail * 0.35;
        const double y0 = top + H * 0.16, y1 = y0 + band;
        cairo_move_to(cr, side ? x0 : x1, y0);
        cairo_line_to(cr, side ? x1 : x0, y0);
        cairo_line_to(cr, notchX, (y0 + y1) / 2);
        cairo_line_to(cr, side ? x1 : x0, y1);
        cairo_line_to(cr, side ? x0 : x1, y1);
        cairo_close_path(cr);
        fillVertical(cr, y0, band, fillBottom.shade(-0.25), fillBottom.shade(-0.45));
    }
    const double bx = tail * 0.62, bw = W - 2 * bx;
    // Both long edges bow upwards by the same amount, so the band keeps its thickness. The curve
    // reaches three quarters of the sag: at height 100 the sag is 6 and the middle rises 4.5. The
    // inset moves the outline inwards for the edge line.
    auto bandPath = [&](cairo_t* c, double inset) {
        const double sag = H * 0.06;
        cairo_move_to(c, bx + inset, top + inset);
        cairo_curve_to(c, bx + bw * 0.3, top + inset - sag, bx + bw * 0.7, top + inset - sag,
                       bx + bw - inset, top + inset);
        cairo_line_to(c, bx + bw - inset, top + band - inset);
        cairo_curve_to(c, bx + bw * 0.7, top + band - inset - sag, bx + bw * 0.3,
                       top + band - inset - sag, bx + inset, top + band - inset);
        cairo_close_path(c);
    };
    // Drawn after the tails so that the band's shadow falls on them.
    softShadow(cr, int(W), int(H), Color::rgb(30, 10, 0, 0.4), 0, 3, 4,
               [&](cairo_t* c) { bandPath(c, 0); });
    bandPath(cr, 0);
    fillVertical(cr, top, band, fillTop, fillBottom);
    bandPath(cr, 4);
    setColor(cr, edge);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    return ribbonTextBox(area);
}

namespace {

struct PlateRecipe final : LayeredPainter {
    std::string shape = "ribbon";
    Color fillTop, fillBottom, border, edge, glow;
    double rotate = 0, glowSize = 0;
    LocalText text;
    TextStyle style;
    unsigned seed = 5;

    // Uses the same margin and end radius as plaque(), and both must stay in step. At 400 x 100
    // the margin is 8 and the radius 42, so the text starts at 37.4 and is 325.2 wide, mostly
    // clear of the round ends.
    static Box plaqueTextBox(double W, double H) {
        const double m = std::max(4.0, H * 0.08), r = (H - 2 * m) / 2;
        return {m + r * 0.7, m, W - 2 * m - r * 1.4, H - 2 * m};
    }

    void plaque(cairo_t* cr, double W, double H) const {
        // A radius of half the plate's height gives semicircular ends. The margin never drops
        // below 4, which keeps some room for the shadow on low plates.
        const double m = std::max(4.0, H * 0.08), r = (H - 2 * m) / 2;
        auto path = [&](cairo_t* c) { roundedRect(c, m, m * 0.7, W - 2 * m, H - 2 * m, r); };
        softShadow(cr, int(W), int(H), Color::rgb(30, 10, 0, 0.4), 0, m * 0.4, m * 0.8, path);
        path(cr);
        fillVertical(cr, m * 0.7, H - 2 * m, fillTop, fillBottom);
        // Both lines shrink their radius by their inset, so they run parallel to the plate's edge.
        // The 3 wide border at inset 1.5 just touches that edge from inside.
        roundedRect(cr, m + 1.5, m * 0.7 + 1.5, W - 2 * m - 3, H - 2 * m - 3, r - 1.5);
        setColor(cr, border);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        roundedRect(cr, m + 6, m * 0.7 + 6, W - 2 * m - 12, H - 2 * m - 12, r - 6);
        setColor(cr, edge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }

    void seal(cairo_t* cr, double W, double H, const std::string& language, Box& textBox) const {
        // Cinnabar seal: the face is solid ink, the words and a frame line
        // are left blank, and the edges are worn.
        const double m = std::min(W, H) * 0.08;
        // The stamp needs a surface of its own: the erasing below would otherwise also remove
        // whatever is already on the target.
        Canvas stamp(static_cast<int>(W), static_cast<int>(H));
        cairo_t* s = stamp.cr();
        roundedRect(s, m, m, W - 2 * m, H - 2 * m, std::min(W, H) * 0.06);
        setColor(s, fillTop);
        cairo_fill(s);
        roundedRect(s, m * 1.9, m * 1.9, W - 3.8 * m, H - 3.8 * m, std::min(W, H) * 0.03);
        // This operator removes ink in proportion to the source's alpha and ignores its colour, so
        // the opaque black cuts cleanly through.
        cairo_set_operator(s, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(s, 0, 0, 0, 1);
        cairo_set_line_width(s, std::max(2.0, m * 0.35));
        cairo_stroke(s);
        // While erasing, anything drawn makes a hole. Outline and shadow are therefore made
        // transparent and the second fill colour dropped, leaving only the solid letter shapes to
        // cut.
        TextStyle cut = style;
        cut.fill = Color{0, 0, 0, 1};
        cut.fill2.reset();
        cut.outline = Color{0, 0, 0, 0};
        cut.shadow = Color{0, 0, 0, 0};
        // For a 200 x 200 seal the margin is 16, the frame line lies at 30.4 and the words start
        // at 41.6, inside the frame.
        textBox = {m * 2.6, m * 2.6, W - 5.2 * m, H - 5.2 * m};
        drawText(s, text.in(language), language, cut, textBox);
        cairo_set_operator(s, CAIRO_OPERATOR_OVER);
        // Wear: knock random specks out of the ink.
        cairo_surface_t* surf = stamp.surface.get();
        forEachPixel(surf, [&](uint32_t& px, int x, int y) {
            const double n = fractalNoise(x * 0.09, y * 0.09, 3, seed);
            // Noise up to 0.27 removes the ink, from 0.34 it stays whole, and between them it
            // fades: 0.305 keeps half.
            const double k = std::clamp((n - 0.27) / 0.07, 0.0, 1.0);
            uint32_t out = 0;
            // Pixels hold colour already multiplied by alpha, so all four bytes must be scaled
            // alike. Scaling alpha alone would leave colours brighter than their coverage allows.
            for (int c = 0; c < 4; ++c)
                out |= static_cast<uint32_t>(((px >> (c * 8)) & 0xff) * k) << (c * 8);
            px = out;
        });
        cairo_set_source_surface(cr, surf, 0, 0);
        cairo_paint_with_alpha(cr, 0.95);
        textBox = {0, 0, 0, 0};  // words are already cut
    }

    // Rotation about the picture's centre, for tilted seals.
    void turn(cairo_t* cr, double W, double H) const {
        if (rotate == 0) return;
        // Moves the centre to the origin, turns, and moves back. The change stays on the context,
        // so callers wrap this in save and restore. Negative degrees tilt anticlockwise, as y runs
        // downwards.
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, rotate * M_PI / 180);
        cairo_translate(cr, -W / 2, -H / 2);
    }

    Box textBoxFor(double W, double H) const {
        if (shape == "ribbon") return ribbonTextBox(Box{0, 0, W, H});
        if (shape == "plaque") return plaqueTextBox(W, H);
        // Glowing words are inset by the glow size on every side, so that the halo has room to
        // spread.
        if (shape == "words" && glowSize > 0)
            return {glowSize, glowSize, W - 2 * glowSize, H - 2 * glowSize};
        return {0, 0, W, H};
    }

    // Seals and plain words paint nothing here; their drawing is done in paintWords.
    void paintBase(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const double W = size.width, H = size.height;
        cairo_save(cr);
        turn(cr, size.width, size.height);
        if (shape == "ribbon") drawRibbon(cr, Box{0, 0, W, H}, fillTop, fillBottom, edge);
        if (shape == "plaque") plaque(cr, W, H);
        cairo_restore(cr);
    }

    void paintWords(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const double W = size.width, H = size.height;
        const std::string& words = text.in(req.language);
        cairo_save(cr);
        turn(cr, W, H);
        Box textBox = textBoxFor(W, H);
        if (shape == "seal") {
            seal(cr, W, H, req.language, textBox);
        } else if (shape == "words" && glowSize > 0) {
            // The halo canvas is not rotated itself. Painting it through the turned context tilts
            // it together with the words.
            Canvas halo(size.width, size.height);
            TextStyle g = style;
            g.fill = glow;
            g.fill2.reset();
            g.outline = glow;
            // The thick outline widens the letters by the glow colour before the blur softens
            // them, so the halo shows around the sharp text drawn on top.
            g.outlineWidth = glowSize;
            g.shadow = Color{0, 0, 0, 0};
            drawText(halo.cr(), words, req.language, g, textBox);
            blurSurface(halo.surface.get(), glowSize);
            cairo_set_source_surface(cr, halo.surface.get(), 0, 0);
            cairo_paint(cr);
        }
        // seal() sets the box to zero width, which stops its words from being painted back into
        // the holes.
        if (textBox.w > 0) drawText(cr, words, req.language, style, textBox);
        cairo_restore(cr);
    }
};

}  // namespace

std::unique_ptr<Painter> parsePlate(Fields& f, const Size&) {
    auto r = std::make_unique<PlateRecipe>();
    r->shape = f.choice("shape", {"ribbon", "plaque", "seal", "words"}, "ribbon");
    // The shape is read first because several defaults below depend on it.
    const bool seal = r->shape == "seal";
    r->fillTop = f.color("fill_top", seal ? Color::rgb(196, 42, 30) : Color::rgb(214, 74, 46));
    r->fillBottom = f.color("fill_bottom", Color::rgb(160, 38, 22));
    r->border = f.color("border", Color::rgb(110, 30, 14));
    r->edge = f.color("edge", Color::rgb(244, 198, 110));
    r->glow = f.color("glow", Color::rgb(255, 220, 140, 0.9));
    // Only the words shape uses the glow, so the other shapes default to none.
    r->glowSize = f.number("glow_size", r->shape == "words" ? 10 : 0, 0, 60);
    r->rotate = f.number("rotate", seal ? -8 : 0, -45, 45);
    r->seed = static_cast<unsigned>(f.integer("seed", 5, 0, 1 << 30));
    r->text = f.text("text", false);
    TextStyle ts;
    ts.size = 64;
    ts.fill = Color::rgb(255, 240, 200);
    ts.fill2 = Color::rgb(248, 200, 108);
    ts.outline = Color::rgb(96, 26, 10, 0.9);
    ts.outlineWidth = 4;
    ts.shadow = Color::rgb(0, 0, 0, 0.35);
    // The text style is read from the same fields as the plate, not from a nested object.
    r->style = readTextStyle(f, ts);
    return r;
}

}  // namespace assetgen
