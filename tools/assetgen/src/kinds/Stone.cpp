// Go stones: slate-black and shell-white, lit from the upper left, with a
// soft contact shadow. Also used, larger and with a halo, for turn icons.

#include <cmath>

#include "../Canvas.h"
#include "../Painter.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// Paints a round stone by stacking translucent and opaque layers around one centre. drawAt holds
// the whole sequence and is reached in two ways: paint() centres the stone in a picture and
// applies the opacity, while drawStone() lets other code place one on its own context. The black
// flag selects the gradients and decides whether the stripes and the thin rim line of a white
// stone are drawn. All sizes follow from the diameter, with lower limits that keep shadow and
// stripes visible on small stones.
struct StoneRecipe final : Painter {
    bool black = true;
    double diameter = 44;
    bool shadow = true;
    Color halo = Color::rgb(0, 0, 0, 0);
    double haloWidth = 0;
    double opacity = 1;

    void body(cairo_t* cr, double cx, double cy, double r) const {
        // The gradient spreads from a highlight up and left of the centre to a circle around the
        // centre itself. With radius 20 the highlight lies 7.2 left and 8 up. The outer circle is
        // 2% larger than the stone, so the last stop falls just outside it.
        const double hx = cx - 0.36 * r, hy = cy - 0.4 * r;
        cairo_pattern_t* p = cairo_pattern_create_radial(hx, hy, 0, cx, cy, r * 1.02);
        if (black) {
            cairo_pattern_add_color_stop_rgb(p, 0.00, 0.42, 0.42, 0.44);
            cairo_pattern_add_color_stop_rgb(p, 0.22, 0.22, 0.22, 0.24);
            cairo_pattern_add_color_stop_rgb(p, 0.65, 0.08, 0.08, 0.09);
            cairo_pattern_add_color_stop_rgb(p, 1.00, 0.02, 0.02, 0.02);
        } else {
            cairo_pattern_add_color_stop_rgb(p, 0.00, 1.00, 1.00, 1.00);
            cairo_pattern_add_color_stop_rgb(p, 0.45, 0.96, 0.95, 0.92);
            cairo_pattern_add_color_stop_rgb(p, 0.85, 0.84, 0.82, 0.77);
            cairo_pattern_add_color_stop_rgb(p, 1.00, 0.70, 0.68, 0.63);
        }
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    void shellStripes(cairo_t* cr, double cx, double cy, double r) const {
        // Clam-shell stones show faint curved growth lines.
        cairo_save(cr);
        cairo_arc(cr, cx, cy, r * 0.98, 0, 2 * M_PI);
        // The arcs are much wider than the stone, and the clip cuts them to its face.
        cairo_clip(cr);
        cairo_set_line_width(cr, std::max(0.6, r * 0.035));
        for (int i = 0; i < 9; ++i) {
            // The arcs share a centre well below the stone and cover the quarter turn around its
            // top, as y runs downwards. Radii grow from 1.55 to 2.67 times r, so the crests climb
            // from 0.65 r below the stone's centre to 0.47 r above it.
            cairo_arc(cr, cx - r * 0.2, cy + r * 2.2, r * (1.55 + i * 0.14), M_PI * 1.25,
                      M_PI * 1.75);
            cairo_set_source_rgba(cr, 0.55, 0.52, 0.45, 0.045);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }

    void gloss(cairo_t* cr, double cx, double cy, double r) const {
        // Bounce light along the lower right rim.
        cairo_pattern_t* rim =
            cairo_pattern_create_radial(cx - r * 0.25, cy - r * 0.3, r * 0.9, cx, cy, r * 1.02);
        cairo_pattern_add_color_stop_rgba(rim, 0, 1, 1, 1, 0);
        // With alpha 0 at both ends this pass leaves a white stone unchanged.
        cairo_pattern_add_color_stop_rgba(rim, 1, 1, 1, 1, black ? 0.16 : 0.0);
        cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
        cairo_set_source(cr, rim);
        cairo_fill(cr);
        cairo_pattern_destroy(rim);
        // The specular spot.
        cairo_save(cr);
        cairo_translate(cr, cx - r * 0.34, cy - r * 0.42);
        cairo_rotate(cr, -0.6);
        // Squeezing after the rotation turns the round spot into a tilted ellipse: for radius 20
        // it reaches 7.2 along its length and about 4.5 across.
        cairo_scale(cr, 1.0, 0.62);
        const double sr = r * 0.36;
        cairo_pattern_t* spot = cairo_pattern_create_radial(0, 0, 0, 0, 0, sr);
        cairo_pattern_add_color_stop_rgba(spot, 0, 1, 1, 1, black ? 0.55 : 0.95);
        cairo_pattern_add_color_stop_rgba(spot, 1, 1, 1, 1, 0);
        cairo_arc(cr, 0, 0, sr, 0, 2 * M_PI);
        cairo_set_source(cr, spot);
        cairo_fill(cr);
        cairo_pattern_destroy(spot);
        cairo_restore(cr);
        if (!black) {
            // Half a unit inside the edge, so the 1 wide line does not make the stone larger. It
            // sets pale stones off from a light background.
            cairo_arc(cr, cx, cy, r - 0.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 0.35, 0.32, 0.25, 0.25);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }

    // The order matters: halo and shadow have to lie under the body, and stripes and gloss over
    // it.
    void drawAt(cairo_t* cr, double cx, double cy) const {
        const double r = diameter / 2;
        if (haloWidth > 0) {
            cairo_pattern_t* p =
                cairo_pattern_create_radial(cx, cy, r * 0.9, cx, cy, r + haloWidth);
            // The fade starts under the stone at 0.9 r, so no gap shows at its edge. Radius 20
            // with halo 8 fades from 18 to 28.
            cairo_pattern_add_color_stop_rgba(p, 0, halo.r, halo.g, halo.b, halo.a);
            cairo_pattern_add_color_stop_rgba(p, 1, halo.r, halo.g, halo.b, 0);
            cairo_arc(cr, cx, cy, r + haloWidth, 0, 2 * M_PI);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        if (shadow) {
            const double off = std::max(1.0, r * 0.12), blur = std::max(1.2, r * 0.1);
            // Half the side of the square handed to the shadow, large enough for offset and blur.
            // Radius 20 gives offset 2.4, blur 2 and reach 26.4.
            const double reach = r + off + blur * 2;
            softShadowIn(cr, cx - reach, cy - reach, 2 * reach, 2 * reach,
                         Color::rgb(20, 10, 0, 0.55), off * 0.6, off, blur,
                         [&](cairo_t* c) { cairo_arc(c, cx, cy, r * 0.98, 0, 2 * M_PI); });
        }
        body(cr, cx, cy, r);
        if (!black) shellStripes(cr, cx, cy, r);
        gloss(cr, cx, cy, r);
    }

    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        // The layers are gathered in a group and faded once as a whole. Fading each by itself
        // would let the shadow and halo show through the stone.
        cairo_push_group(cr);
        drawAt(cr, size.width / 2.0, size.height / 2.0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
};

}  // namespace

// Goes straight to drawAt, so the recipe's opacity is not applied, and the default halo width of
// zero means no halo.
void drawStone(cairo_t* cr, double cx, double cy, double diameter, bool black, bool shadow) {
    StoneRecipe r;
    r.black = black;
    r.diameter = diameter;
    r.shadow = shadow;
    r.drawAt(cr, cx, cy);
}

std::unique_ptr<Painter> parseStone(Fields& f, const Size& size) {
    auto r = std::make_unique<StoneRecipe>();
    r->black = f.choice("color", {"black", "white"}, "black") == "black";
    const double fits = std::min(size.width, size.height);
    // The default leaves 3 free on each side for the shadow: a 40 x 40 picture gets a stone of 34.
    r->diameter = f.number("diameter", fits - 6, 2, fits);
    r->shadow = f.flag("shadow", true);
    r->halo = f.color("halo", r->halo);
    // Naming a visible halo colour is enough to get a halo 8 wide.
    r->haloWidth = f.number("halo_width", r->halo.a > 0 ? 8 : 0, 0, 200);
    // In a 60 x 60 picture the default stone of 54 with halo 8 needs 35 from the centre but has
    // 30, which is reported; a diameter of 44 just fits. The 0.01 absorbs rounding.
    if (r->diameter / 2 + r->haloWidth > fits / 2 + 0.01)
        f.problem("halo_width", "stone and halo do not fit the picture");
    r->opacity = f.number("opacity", 1, 0.05, 1);
    return r;
}

}  // namespace assetgen
