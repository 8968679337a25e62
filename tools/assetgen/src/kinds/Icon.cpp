// A symbol alone, on a flat disc, or on a raised round button.

#include <cmath>

#include "../Canvas.h"
#include "../Glyphs.h"
#include "../Painter.h"
#include "Bevel.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// Paints the background first, then the symbol in the middle of whatever face that background
// leaves.
struct IconRecipe final : Painter {
    std::string glyph;
    Color color, disc, outline;
    double glyphSize = 0.6, outlineWidth = 0;
    std::string background = "none";
    Bevel bevel;
    bool glow = false;

    // Only the bevel looks different when pressed; paint ignores the state for the other
    // backgrounds.
    bool drawsPressed() const override { return background == "bevel"; }

    // The order matters: outline copies at the bottom, then the shadow, then the symbol itself,
    // which hides the middle of the copies.
    void symbol(cairo_t* cr, double cx, double cy, double s) const {
        if (outlineWidth > 0) {
            // Thicken by drawing the symbol around the centre in the outline colour.
            for (int i = 0; i < 12; ++i) {
                const double a = i * M_PI / 6;
                drawGlyph(cr, glyph, cx + outlineWidth * std::cos(a),
                          cy + outlineWidth * std::sin(a), s, outline);
            }
        }
        // The shadow falls 3% of the symbol's size below it, but at least one pixel: 3 for a size
        // of 100, 1 for a size of 20.
        drawGlyph(cr, glyph, cx, cy + std::max(1.0, s * 0.03), s, Color::rgb(30, 15, 0, 0.3));
        drawGlyph(cr, glyph, cx, cy, s, color);
    }

    void paint(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const double w = size.width, h = size.height, m = std::min(w, h);
        Box face{0, 0, w, h};
        if (background == "bevel") {
            // The bevel returns its own face, so the symbol is sized and centred on that and not
            // on the whole picture.
            face = drawBevel(cr, face, bevel, req.state == "pressed");
        } else if (background == "disc") {
            // One pixel less than the half side keeps the disc's smooth edge inside the picture.
            cairo_arc(cr, w / 2, h / 2, m / 2 - 1, 0, 2 * M_PI);
            setColor(cr, disc);
            cairo_fill(cr);
        }
        symbol(cr, face.x + face.w / 2, face.y + face.h / 2, std::min(face.w, face.h) * glyphSize);
    }
};

}  // namespace

std::unique_ptr<Painter> parseIcon(Fields& f, const Size&) {
    auto r = std::make_unique<IconRecipe>();
    r->glyph = f.requiredString("glyph");
    if (!r->glyph.empty() && !isGlyph(r->glyph))
        f.problem("glyph", "no symbol named '" + r->glyph + "'");
    r->color = f.color("color", Color::rgb(255, 248, 230));
    r->glyphSize = f.number("glyph_size", 0.6, 0.05, 1.5);
    r->background = f.choice("background", {"none", "disc", "bevel"}, "none");
    r->disc = f.color("disc", Color::rgb(0, 0, 0, 0.35));
    r->outline = f.color("outline", Color::rgb(0, 0, 0, 0));
    // Setting a visible outline colour is enough to get an outline 2 wide. The default colour is
    // fully transparent and gives none.
    r->outlineWidth = f.number("outline_width", r->outline.a > 0 ? 2 : 0, 0, 20);
    Bevel base = woodBevel();
    // Set before readBevel so that round is the starting point the fields are read against.
    base.circle = true;
    r->bevel = readBevel(f, base);
    return r;
}

}  // namespace assetgen
